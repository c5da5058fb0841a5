#pragma once

#include "platform/core/Types.h"

// What the status polling worker writes into the main window's device list: the numbers of
// its columns and the words of its two state columns. The headings and widths are the
// window's own.

// Column 0 holds the device's id, the text of the row's item.
constexpr int DEVICE_COLUMN_NUMBER = 1;
constexpr int DEVICE_COLUMN_NAME = 2;
constexpr int DEVICE_COLUMN_ADDRESS = 3;
constexpr int DEVICE_COLUMN_ONLINE = 4;
constexpr int DEVICE_COLUMN_RELAY = 5;
constexpr int DEVICE_COLUMN_COUNT = 6;

// A state cell until the platform has answered for its device.
constexpr LPCTSTR UNKNOWN_STATE_TEXT = _T("?");
constexpr LPCTSTR ONLINE_TEXT = _T("在线");
constexpr LPCTSTR OFFLINE_TEXT = _T("离线");
constexpr LPCTSTR RELAY_CLOSED_TEXT = _T("通");
constexpr LPCTSTR RELAY_OPEN_TEXT = _T("断");
