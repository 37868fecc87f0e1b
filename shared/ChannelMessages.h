#pragma once
// The texts on the transfer channel between the monitor and the copy worker
// (a MemMapEvt named after the channel name "WMID", which keeps only the
// latest text). The worker posts
//   "M" + text    progress: a file about to be copied, a category being
//                 checked, a copy that failed, a file whose backup copy is
//                 being read back ("照合中" + its path, VerifyProgressMessage)
//   "E" + text    an error: the pass could not do its work
//   "P" + counts  how far a long pass is: "files/totalFiles/bytes/totalBytes"
//                 in decimal (PassProgressMessage, PassProgress.h)
//   kTerminate    the pass is over (posted twice, in case the first is overwritten)
// and the monitor posts
//   "N"           run-now: copy with the shell's file operation
//   "CCancel"     stop before the next file
// Every text is built and read here.
#include <optional>
#include <string>
#include <string_view>

#include "PassProgress.h"

inline constexpr wchar_t kTerminate[] = L"TTerminate";
inline constexpr wchar_t kShellCopyRequest[] = L"N";
inline constexpr wchar_t kCancelRequest[] = L"CCancel";

std::wstring ProgressMessage(std::wstring_view text);
std::wstring ErrorMessage(std::wstring_view text);
// "M照合中" + the path of a file whose backup copy is being compared with it.
std::wstring VerifyProgressMessage(std::wstring_view path);
// The path of a progress payload that VerifyProgressMessage made; nothing for another payload.
std::optional<std::wstring_view> VerifiedPath(std::wstring_view payload);
bool IsErrorMessage(std::wstring_view message);
std::wstring PassProgressMessage(const PassCounts& counts);
// The counts of a message that PassProgressMessage made; nothing for any
// other text, and for counts past their totals.
std::optional<PassCounts> ParsePassProgress(std::wstring_view text);

// A worker's message as the monitor reads it.
struct WorkerMessage {
  enum class Kind {
    Ignored,    // anything else, also an empty text and a "T" other than kTerminate
    Progress,   // "M"
    Error,      // "E"
    Terminate,  // kTerminate
    PassProgress,  // "P" with counts that ParsePassProgress reads
  };
  Kind kind = Kind::Ignored;
  std::wstring payload;  // the text after the first character
  PassCounts counts;     // of a PassProgress
};
WorkerMessage ParseWorkerMessage(std::wstring_view text);

// A monitor's request as the worker reads it.
enum class MonitorRequest { None, ShellCopy, Cancel };
MonitorRequest ParseMonitorRequest(std::wstring_view text);
