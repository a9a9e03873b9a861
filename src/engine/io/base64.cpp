/*
 * Converts bytes to Base64 text and back. Both directions share one alphabet: the encoder indexes
 * it by 6-bit value, and the decoder uses a reverse table built from it at compile time. Decoding
 * checks length, then padding, then each character, and returns a Failure instead of partial
 * output.
 */
#include "engine/io/base64.h"

#include <array>

namespace jig {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t kInvalid = 0xFF;

constexpr std::array<uint8_t, 256> MakeDecodeTable() {
  std::array<uint8_t, 256> table{};
  for (auto& entry : table) entry = kInvalid;
  for (uint8_t i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = i;
  return table;
}

constexpr std::array<uint8_t, 256> kDecode = MakeDecodeTable();

}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t n = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest == 1) {
    // The missing bytes count as zero: 0xFF gives the values 63 and 48, so "/w==".
    const uint32_t n = uint32_t{bytes[i]} << 16;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    const uint32_t n = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += '=';
  }
  return out;
}

Result<std::vector<uint8_t>> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) {
    return Failure{"Base64 length " + std::to_string(text.size()) + " is not a multiple of 4"};
  }
  size_t padding = 0;
  // The length is a non-zero multiple of 4 here, so the second-last character exists.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;

  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  const size_t dataChars = text.size() - padding;
  uint32_t bits = 0;
  int bitCount = 0;
  for (size_t i = 0; i < dataChars; ++i) {
    // '=' is not in the alphabet, so one left among the data characters also lands on kInvalid.
    const uint8_t value = kDecode[static_cast<uint8_t>(text[i])];
    if (value == kInvalid) {
      return Failure{text[i] == '=' ? "Base64 padding inside the text at position " + std::to_string(i)
                                    : "Base64 text has an invalid character at position " + std::to_string(i)};
    }
    bits = (bits << 6) | value;
    bitCount += 6;
    if (bitCount >= 8) {
      bitCount -= 8;
      out.push_back(static_cast<uint8_t>(bits >> bitCount));
      // Keeps only the bits not yet output, at most six. "/x==" yields 0xFF and leaves a 1 behind,
      // which the final check refuses.
      bits &= (1u << bitCount) - 1;
    }
  }
  // A canonical encoder leaves the bits after the last whole byte at zero.
  if (bits != 0) return Failure{"Base64 text has non-zero bits before its padding"};
  return out;
}

}  // namespace jig
