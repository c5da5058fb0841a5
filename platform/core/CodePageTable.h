#pragma once

#include <array>
#include <string>

// A double-byte code page as two lookup tables, read once out of the ICU converter of that
// name. Converting piece by piece through the converter itself costs a call and a reset per
// piece, which would dominate the loading of a large account file.
class CCodePageTable
{
public:
    static constexpr char16_t kUnmapped = 0;

    explicit CCodePageTable(const char* pszConverter);

    // Empty once the table is read; else why it could not be, in words for the operator. The
    // table then maps nothing.
    const std::string& LoadError() const { return m_strError; }

    // The wide character of one byte (0x80..0xFF) or one lead/trail pair (lead << 8 | trail),
    // or kUnmapped.
    char16_t Decode(unsigned code) const { return m_toWide[code]; }
    // The byte or the pair that decodes to ch, or kUnmapped.
    char16_t Encode(unsigned ch) const { return ch <= 0xFFFF ? m_fromWide[ch] : kUnmapped; }

private:
    std::array<char16_t, 0x10000> m_toWide{};
    std::array<char16_t, 0x10000> m_fromWide{};
    std::string m_strError;
};
