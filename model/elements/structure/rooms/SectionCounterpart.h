#pragma once

class CModelContext;
class CSlp;

// The section across the room from this one (a ceiling's floor and so on):
// the other section of the live room that has it as its own, else the
// document's common one; null without a document. The rooms know which
// sections face each other, so the question is theirs, not the section's.
CSlp* GetCounterpart(const CSlp& section, const CModelContext* doc);
