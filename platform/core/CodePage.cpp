#include "platform/core/CodePage.h"

#include "platform/core/CodePageTable.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>

namespace {

constexpr char16_t kUnmapped = CCodePageTable::kUnmapped;

// Windows' own table of code page 936, with its user-defined areas in the private use area.
constexpr const char* kConverter = "windows-936-2000";

const CCodePageTable& LoadedTable()
{
    static const auto table = std::make_unique<CCodePageTable>(kConverter);
    return *table;
}

// The program stops at start-up when the table is missing; any conversion that still comes
// here stops too, rather than turn the user's text into replacement characters.
const CCodePageTable& Table()
{
    const CCodePageTable& table = LoadedTable();
    if (!table.LoadError().empty()) {
        std::fprintf(stderr, "%s\n", table.LoadError().c_str());
        std::abort();
    }
    return table;
}

// Both conversions write into the caller's buffer as they go and count what the whole input
// needs, so a size query and a conversion cost one pass each and allocate nothing. When the
// buffer holds the longest possible result, the checks per character are left out.
template <class Char>
class CheckedSink
{
public:
    CheckedSink(Char* out, size_t capacity) : m_out(out), m_capacity(capacity) {}
    void Put(Char ch)
    {
        if (m_out && m_count < m_capacity)
            m_out[m_count] = ch;
        ++m_count;
    }
    void PutAsciiRun(const wchar_t* in)
    {
        for (int k = 0; k < 8; ++k)
            Put(static_cast<Char>(in[k]));
    }
    size_t Count() const { return m_count; }

private:
    Char* m_out;
    size_t m_capacity;
    size_t m_count = 0;
};

template <class Char>
class DirectSink
{
public:
    explicit DirectSink(Char* out) : m_begin(out), m_out(out) {}
    void Put(Char ch) { *m_out++ = ch; }
    void PutAsciiRun(const wchar_t* in)
    {
        for (int k = 0; k < 8; ++k)
            m_out[k] = static_cast<Char>(in[k]);
        m_out += 8;
    }
    size_t Count() const { return static_cast<size_t>(m_out - m_begin); }

private:
    Char* m_begin;
    Char* m_out;
};

// Whether the eight characters at in are all ASCII: such runs, most of an account file, are
// copied eight at a time.
bool IsAsciiRun(const wchar_t* in)
{
    wchar_t bits = 0;
    for (int k = 0; k < 8; ++k)
        bits |= in[k];
    return static_cast<unsigned>(bits) < 0x80;
}

template <class Sink>
size_t EncodeInto(Sink sink, const wchar_t* in, size_t count, char defaultChar, bool& usedDefault)
{
    const CCodePageTable* table = nullptr;
    for (size_t i = 0; i < count; ++i) {
        if (i + 8 <= count && IsAsciiRun(in + i)) {
            sink.PutAsciiRun(in + i);
            i += 7;
            continue;
        }
        const auto ch = static_cast<unsigned>(std::char_traits<wchar_t>::to_int_type(in[i]));
        if (ch < 0x80) {
            sink.Put(static_cast<char>(ch));
            continue;
        }
        if (!table)
            table = &Table();
        const char16_t code = table->Encode(ch);
        if (code == kUnmapped) {
            sink.Put(defaultChar);
            usedDefault = true;
        } else if (code <= 0xFF) {
            sink.Put(static_cast<char>(code));
        } else {
            sink.Put(static_cast<char>(code >> 8));
            sink.Put(static_cast<char>(code & 0xFF));
        }
    }
    return sink.Count();
}

size_t Encode(const wchar_t* in, size_t count, char* out, size_t capacity, char defaultChar, bool& usedDefault)
{
    // No wide character takes more than two bytes.
    if (out && capacity / 2 >= count)
        return EncodeInto(DirectSink<char>(out), in, count, defaultChar, usedDefault);
    return EncodeInto(CheckedSink<char>(out, capacity), in, count, defaultChar, usedDefault);
}

constexpr size_t kInvalid = static_cast<size_t>(-1);

// An invalid or cut-off sequence gives U+FFFD for its first byte, and decoding goes on with
// the next byte; with strict, decoding stops there and gives kInvalid.
template <class Sink>
size_t DecodeInto(Sink sink, const char* in, size_t count, bool strict)
{
    const CCodePageTable* table = nullptr;
    for (size_t i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(in[i]);
        if (byte < 0x80) {
            sink.Put(static_cast<wchar_t>(byte));
            continue;
        }
        if (!table)
            table = &Table();
        char16_t wide = table->Decode(byte);
        if (wide == kUnmapped && i + 1 < count) {
            wide = table->Decode((byte << 8) | static_cast<unsigned char>(in[i + 1]));
            if (wide != kUnmapped)
                ++i;
        }
        if (wide == kUnmapped && strict)
            return kInvalid;
        sink.Put(wide == kUnmapped ? L'\xFFFD' : static_cast<wchar_t>(wide));
    }
    return sink.Count();
}

size_t Decode(const char* in, size_t count, wchar_t* out, size_t capacity, bool strict)
{
    // No byte gives more than one wide character.
    if (out && capacity >= count)
        return DecodeInto(DirectSink<wchar_t>(out), in, count, strict);
    return DecodeInto(CheckedSink<wchar_t>(out, capacity), in, count, strict);
}

} // namespace

const char* AfxGetCodePageError()
{
    const std::string& error = LoadedTable().LoadError();
    return error.empty() ? nullptr : error.c_str();
}

int WideCharToMultiByte(UINT, DWORD, LPCWSTR lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr, int cbMultiByte,
                        LPCSTR lpDefaultChar, BOOL* lpUsedDefaultChar)
{
    if (!lpWideCharStr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
        (cbMultiByte > 0 && !lpMultiByteStr))
        return 0;
    const size_t count = cchWideChar == -1 ? std::wcslen(lpWideCharStr) + 1 : static_cast<size_t>(cchWideChar);
    bool usedDefault = false;
    const char defaultChar = lpDefaultChar && *lpDefaultChar ? *lpDefaultChar : '?';
    const size_t needed =
        Encode(lpWideCharStr, count, lpMultiByteStr, static_cast<size_t>(cbMultiByte), defaultChar, usedDefault);
    if (lpUsedDefaultChar)
        *lpUsedDefaultChar = usedDefault ? TRUE : FALSE;
    if (cbMultiByte > 0 && needed > static_cast<size_t>(cbMultiByte))
        return 0;
    return static_cast<int>(needed);
}

int MultiByteToWideChar(UINT, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar)
{
    if (!lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
        (cchWideChar > 0 && !lpWideCharStr))
        return 0;
    const size_t count = cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
    const size_t needed = Decode(lpMultiByteStr, count, lpWideCharStr, static_cast<size_t>(cchWideChar),
                                 (dwFlags & MB_ERR_INVALID_CHARS) != 0);
    if (needed == kInvalid || (cchWideChar > 0 && needed > static_cast<size_t>(cchWideChar)))
        return 0;
    return static_cast<int>(needed);
}
