#include "platform/core/CodePageTable.h"

#include <unicode/ucnv.h>

#include <memory>

namespace {

struct CloseConverter
{
    void operator()(UConverter* pConverter) const { ucnv_close(pConverter); }
};

// One character of up to two bytes, or kUnmapped when the converter has none for them.
char16_t DecodeOne(UConverter* pConverter, const char* bytes, int32_t count)
{
    UChar wide[2];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(pConverter, wide, 2, bytes, count, &status);
    return U_SUCCESS(status) && n == 1 ? wide[0] : CCodePageTable::kUnmapped;
}

// The one or two bytes of the character, as lead << 8 | trail, or kUnmapped.
char16_t EncodeOne(UConverter* pConverter, char16_t ch)
{
    char bytes[4];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = ucnv_fromUChars(pConverter, bytes, sizeof bytes, &ch, 1, &status);
    if (U_FAILURE(status) || n < 1 || n > 2)
        return CCodePageTable::kUnmapped;
    const auto first = static_cast<unsigned char>(bytes[0]);
    return static_cast<char16_t>(n == 1 ? first : (first << 8) | static_cast<unsigned char>(bytes[1]));
}

} // namespace

CCodePageTable::CCodePageTable(const char* pszConverter)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, CloseConverter> converter(ucnv_open(pszConverter, &status));
    if (U_FAILURE(status)) {
        m_strError = std::string("ICU has no converter \"") + pszConverter + "\" (" + u_errorName(status) +
            "), so no text can be read or written. Install ICU with its full data (on Debian 12 the package "
            "libicu72).";
        return;
    }
    // Without these the converter would give a substitute for what it lacks, and the table
    // would hold it as that byte's character.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);

    for (unsigned code = 0x80; code <= 0xFFFF; ++code) {
        const unsigned lead = code >> 8;
        if (code > 0xFF && lead < 0x81)
            continue;
        const char bytes[2] = {static_cast<char>(code > 0xFF ? lead : code), static_cast<char>(code & 0xFF)};
        m_toWide[code] = DecodeOne(converter.get(), bytes, code > 0xFF ? 2 : 1);
    }
    // Only a character that reads back from its bytes is written: one written as the bytes of
    // another would come back as that other one.
    for (unsigned code = 0x80; code <= 0xFFFF; ++code) {
        const char16_t ch = m_toWide[code];
        if (ch != kUnmapped && EncodeOne(converter.get(), ch) == code)
            m_fromWide[ch] = static_cast<char16_t>(code);
    }
}
