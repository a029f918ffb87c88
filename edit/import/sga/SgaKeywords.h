#pragma once

#include <span>
#include <string_view>

// The keyword lists of the scene text kinds: long and short type names
// (codes 1, 2, ...) and long and short attribute names (codes 101, 102, ...).
// A long list and its short list have the same order.

enum SgaKind { kSgaKindSga = 1, kSgaKindMtl = 2, kSgaKindLgt = 3, kSgaKindRndr = 4, kSgaKindView = 5 };

struct SgaKeywords {
  std::span<const std::string_view> longTypes;
  std::span<const std::string_view> longAttrs;
  std::span<const std::string_view> shortTypes;
  std::span<const std::string_view> shortAttrs;
  std::string_view kindWord;  // the kind word of the header line
};

// The lists of a kind 1 to 5; null for any other.
const SgaKeywords* GetSgaKeywords(int kind);
