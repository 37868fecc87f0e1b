// A process on the other side of a MemMapEvt channel, for the channel tests.
//   ChannelPeer.exe <map name> <report file>
// Posts "ready <slot>" once attached. For every update it appends
// "<own slot> <update slot> <text>" to the report file (ANSI lines), answers
// "ping <own slot> <x>" with "pong <own slot> <x>" and ends on "quit". Only
// the addressed peer answers: the channel keeps one text, and two answers
// at once would overwrite each other.
#include <windows.h>

#include <string>

#include "AnsiText.h"
#include "MemoryMap.h"

namespace {

void AppendLine(const std::wstring& file, const std::wstring& line) {
  HANDLE h = CreateFileW(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  const std::string text = ToAnsi(line + L"\r\n");
  DWORD written = 0;
  WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(h);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  const std::wstring report = argv[2];
  MemMapEvt channel;
  channel.SetMapName(argv[1]);
  channel.SetOnUpdate([&](int slot) {
    const std::wstring text = channel.Text();
    AppendLine(report, std::to_wstring(channel.Slot()) + L" " + std::to_wstring(slot) + L" " + text);
    const std::wstring ping = L"ping " + std::to_wstring(channel.Slot()) + L" ";
    if (text.rfind(ping, 0) == 0) channel.Post(L"pong " + text.substr(5));
    if (text == L"quit") PostQuitMessage(0);
  });
  if (!channel.Activate()) return 3;
  channel.Post(L"ready " + std::to_wstring(channel.Slot()));
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}
