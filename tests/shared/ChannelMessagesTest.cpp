// The texts on the transfer channel, built and read in one place.
#include "ChannelMessages.h"

#include <gtest/gtest.h>

namespace {

using Kind = WorkerMessage::Kind;

// The first character picks the kind and the rest is the payload, so a bare M is still progress,
// with an empty text. T is stricter and counts only as the whole word TTerminate, and P only with
// usable numbers behind it.
TEST(ChannelMessages, WorkerMessagesByTheirFirstCharacter) {
  struct Case {
    const wchar_t* text;
    Kind kind;
    const wchar_t* payload;
  };
  const Case cases[] = {
      {L"Mc:\\Mail\\Inbox.dbx", Kind::Progress, L"c:\\Mail\\Inbox.dbx"},
      {L"M", Kind::Progress, L""},
      {L"E容量がオーバーしました。", Kind::Error, L"容量がオーバーしました。"},
      {L"TTerminate", Kind::Terminate, L""},
      {L"", Kind::Ignored, L""},
      {L"TTerminated", Kind::Ignored, L""},
      {L"T", Kind::Ignored, L""},
      {L"N", Kind::Ignored, L""},  // the monitor's own run-now message
      {L"CCancel", Kind::Ignored, L""},
      {L"mlower case", Kind::Ignored, L""},
      {L"P1/2/3/4", Kind::PassProgress, L"1/2/3/4"},
      {L"P3/2/3/4", Kind::Ignored, L""},  // more files done than there are
      {L"Pfiles", Kind::Ignored, L""},
  };
  for (const Case& c : cases) {
    // The subtraction gives the row number, which works only because c is a reference into the
    // array, not a copy.
    SCOPED_TRACE(testing::Message() << "text #" << (&c - cases));
    const WorkerMessage message = ParseWorkerMessage(c.text);
    EXPECT_EQ(message.kind, c.kind);
    if (c.kind == Kind::Progress || c.kind == Kind::Error) {
      EXPECT_EQ(message.payload, c.payload);
    }
  }
}

TEST(ChannelMessages, BuiltMessagesReadBackAsTheirKind) {
  EXPECT_EQ(ProgressMessage(L"D:\\表\\ソフト.txt"), L"MD:\\表\\ソフト.txt");
  EXPECT_EQ(ErrorMessage(L"容量がオーバーしました。"), L"E容量がオーバーしました。");
  const WorkerMessage progress = ParseWorkerMessage(ProgressMessage(L"フォルダを確認中"));
  EXPECT_EQ(progress.kind, Kind::Progress);
  EXPECT_EQ(progress.payload, L"フォルダを確認中");
  const WorkerMessage error = ParseWorkerMessage(ErrorMessage(L"バックアップ先が存在しません。 E:000"));
  EXPECT_EQ(error.kind, Kind::Error);
  EXPECT_EQ(error.payload, L"バックアップ先が存在しません。 E:000");
  EXPECT_EQ(ParseWorkerMessage(kTerminate).kind, Kind::Terminate);
  // 1234 files of 20000: the files done must not exceed their total, or the parser ignores the
  // message.
  const PassCounts counts{1234, 20000, 5000000, 90000000};
  const WorkerMessage pass = ParseWorkerMessage(PassProgressMessage(counts));
  EXPECT_EQ(pass.kind, Kind::PassProgress);
  EXPECT_EQ(pass.counts, counts);

  EXPECT_TRUE(IsErrorMessage(ErrorMessage(L"")));
  // The E of the drive is the second character here, behind the M, so the text is no error.
  EXPECT_FALSE(IsErrorMessage(ProgressMessage(L"E:\\a")));
  EXPECT_FALSE(IsErrorMessage(L""));
}

TEST(ChannelMessages, AVerifyProgressCarriesThePathOfTheFileReadBack) {
  // The marker 照合中 goes between the M and the path, so the message parses as plain progress and
  // VerifiedPath takes the marker off again. Within a path, or cut to 照合, it gives nullopt.
  const WorkerMessage message = ParseWorkerMessage(VerifyProgressMessage(L"C:\\表\\ソフト.txt"));
  EXPECT_EQ(message.kind, Kind::Progress);
  EXPECT_EQ(message.payload, L"照合中C:\\表\\ソフト.txt");
  EXPECT_EQ(VerifiedPath(message.payload), std::optional<std::wstring_view>(L"C:\\表\\ソフト.txt"));
  // A copy's progress, or a category, is no verify progress.
  for (const wchar_t* other : {L"C:\\照合中.txt", L"フォルダを確認中", L"照合", L""})
    EXPECT_EQ(VerifiedPath(other), std::nullopt) << testing::PrintToString(std::wstring(other));
}

TEST(ChannelMessages, RequestsOfTheMonitor) {
  EXPECT_EQ(ParseMonitorRequest(kShellCopyRequest), MonitorRequest::ShellCopy);
  EXPECT_EQ(ParseMonitorRequest(kCancelRequest), MonitorRequest::Cancel);
  // Near misses in case or length, and messages of the worker, give None: a request has to match
  // as a whole.
  for (const wchar_t* other : {L"", L"n", L"NN", L"C", L"ccancel", L"TTerminate", L"Mx"})
    EXPECT_EQ(ParseMonitorRequest(other), MonitorRequest::None) << other;
}

}  // namespace
