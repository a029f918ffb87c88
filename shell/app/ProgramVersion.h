#pragma once

// The program's version as its windows show it ("Vessaro Version 1.0").
inline constexpr char kProgramVersion[] = "1.0";
