/*
 * Declares the message record, notification header, point and rectangle types, and the numeric
 * codes for messages, notifications, commands, keys and message-box styles, so that code written
 * against those names builds unchanged. Each handle type is a pointer to its own incomplete
 * struct, so one kind of handle cannot be passed where another is expected, and none is
 * dereferenced here.
 */
#pragma once

#include "platform/core/Types.h"

// Window messages, notifications and the codes that travel with them, with the values the
// console's code is written against.

// Opaque handles: the window layer decides what stands behind them.
using HWND = struct WindowHandle*;
using HICON = struct IconHandle*;
using HCURSOR = HICON;
using HDC = struct DeviceContextHandle*;
using HMENU = struct MenuHandle*;

struct MSG
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
using LPMSG = MSG*;

struct NMHDR
{
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
using LPNMHDR = NMHDR*;

struct POINT
{
    LONG x;
    LONG y;
};
using LPPOINT = POINT*;

struct RECT
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

// Width and Height are right minus left and bottom minus top, and are negative when the edges are
// reversed; CRect(10, 20, 110, 70) is 100 wide and 50 high.
class CRect : public RECT
{
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(LONG l, LONG t, LONG r, LONG b) : RECT{l, t, r, b} {}
    LONG Width() const { return right - left; }
    LONG Height() const { return bottom - top; }
};

constexpr WORD LOWORD(WPARAM w)
{
    return static_cast<WORD>(w & 0xFFFF);
}
constexpr WORD HIWORD(WPARAM w)
{
    return static_cast<WORD>((w >> 16) & 0xFFFF);
}
// Packs two 16-bit halves into one WPARAM and drops any higher bits of each. MAKEWPARAM(5,
// 0x10001) gives 0x10005, and LOWORD and HIWORD of that give back 5 and 1.
constexpr WPARAM MAKEWPARAM(UINT lo, UINT hi)
{
    return (lo & 0xFFFF) | ((hi & 0xFFFF) << 16);
}

constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_ICONERASEBKGND = 0x0027;
constexpr UINT WM_QUERYDRAGICON = 0x0037;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_SETICON = 0x0080;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;

constexpr UINT BN_CLICKED = 0;
constexpr UINT CBN_SELCHANGE = 1;
// Computed with unsigned wraparound: zero minus five is the largest UINT less four.
constexpr UINT NM_RCLICK = 0U - 5U;

constexpr UINT SC_CLOSE = 0xF060;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr UINT ID_HELP = 0xE146;

constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_F4 = 0x73;

constexpr UINT MB_OK = 0x00;
constexpr UINT MB_YESNO = 0x04;
constexpr UINT MB_ICONSTOP = 0x10;
// Error and stop share one style bit, so either name gives the same icon.
constexpr UINT MB_ICONERROR = MB_ICONSTOP;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_DEFBUTTON2 = 0x100;

constexpr WPARAM ICON_SMALL = 0;
constexpr WPARAM ICON_BIG = 1;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
