/*
 * Exercises the shared text channel between attached objects, first inside one process and then
 * with real peer programs. Each object takes a slot of a named map, posts text, and hears of the
 * others' posts through a handler that the listeners here record. A test must name the map and
 * activate the object before it posts, and then wait for updates to arrive. The peers write what
 * they heard to report files, which are read once they have ended.
 */
#include "MemoryMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "AnsiText.h"
#include "FileSystem.h"
#include "TestSupport.h"

namespace {

// The process id keeps parallel runs apart and the counter keeps tests of one run apart, so no
// test meets slots left occupied by another.
std::wstring UniqueMapName() {
  static int counter = 0;
  return L"KarumoaTestMap-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
}

// One attached object and the updates it was told about, with the text it read then.
struct Listener {
  // The handler captures this, so a Listener has to stay at its address once built. Activation is
  // left to the test, which decides the order in which objects attach.
  explicit Listener(const std::wstring& name) {
    channel.SetMapName(name);
    // Text is read inside the handler, where it gives the text belonging to the update; read later
    // it could give a newer one.
    channel.SetOnUpdate([this](int slot) { updates.push_back({slot, channel.Text()}); });
  }
  std::set<int> SlotsHeardFrom() const {
    std::set<int> slots;
    for (const auto& u : updates) slots.insert(u.slot);
    return slots;
  }
  struct Update {
    int slot;
    std::wstring text;
  };
  MemMapEvt channel;
  std::vector<Update> updates;
};

// The peer program, started from the test's own folder.
class Peer {
 public:
  // The program and the report are quoted because their folders may contain blanks. The map name
  // is not, so it must have none. A failed start is only recorded here; the test goes on and then
  // fails in its wait for the peer.
  Peer(const std::wstring& mapName, const std::wstring& report) : report_(report) {
    EXPECT_TRUE(process_.Start(L"\"" + ProgramFolder() + L"ChannelPeer.exe\" " + mapName + L" \"" + report + L"\""));
  }
  Harness::ChildProcess& Process() { return process_; }
  std::vector<std::wstring> ReportLines() const {
    const std::wstring text = FromAnsi(Harness::ReadFileBytes(report_));
    std::vector<std::wstring> lines;
    for (size_t start = 0, end; start < text.size(); start = end + 2) {
      end = text.find(L"\r\n", start);
      // A last line without its CR LF is dropped, so a half-written entry never counts: "1 0
      // a\r\n1 0" gives one line.
      if (end == std::wstring::npos) break;
      lines.push_back(text.substr(start, end - start));
    }
    return lines;
  }

 private:
  std::wstring report_;
  Harness::ChildProcess process_;
};

}  // namespace

TEST(MemoryMapFitText, CutsAtACharacterBoundarySoTheZeroStillFits) {
  // 600 of these make 1200 bytes, well over the limit. A cut counted in bytes alone could leave
  // the first half of a character at the end.
  const std::wstring hyo(600, L'表');  // two bytes each, the second 0x5C
  const struct {
    std::wstring text;
    std::string expected;
  } cases[] = {
      {L"TTerminate", "TTerminate"},
      {std::wstring(1023, L'a'), std::string(1023, 'a')},
      {std::wstring(1024, L'a'), std::string(1023, 'a')},
      {hyo, ToAnsi(hyo.substr(0, 511))},                 // 1022 bytes: the 512th would need 1024
      {L"a" + hyo, ToAnsi(L"a" + hyo.substr(0, 511))},  // 1023 bytes
      {std::wstring(1100, L'ｶ'), std::string(1023, '\xB6')},  // half-width kana are single bytes
  };
  for (const auto& c : cases) {
    const std::string fitted = MemMapEvt::FitText(c.text);
    EXPECT_EQ(fitted, c.expected) << c.text.size();
    // One byte stays free for the closing zero.
    EXPECT_LE(fitted.size(), MemMapEvt::kTextSize - 1);
  }
}

TEST(MemoryMap, ActivationNeedsAMapNameAndAFreeSlot) {
  MemMapEvt unnamed;
  EXPECT_FALSE(unnamed.Activate());
  EXPECT_FALSE(unnamed.Post(L"Mx"));

  const std::wstring name = UniqueMapName();
  std::vector<std::unique_ptr<MemMapEvt>> attached;
  std::set<int> slots;
  for (int i = 0; i < MemMapEvt::kProcessMax; ++i) {
    attached.push_back(std::make_unique<MemMapEvt>());
    attached.back()->SetMapName(name);
    ASSERT_TRUE(attached.back()->Activate()) << i;
    slots.insert(attached.back()->Slot());
  }
  // A set, so the slots must be distinct and run from 0 to 4, while the order they are handed out
  // in is left open.
  EXPECT_EQ(slots, (std::set<int>{0, 1, 2, 3, 4}));

  MemMapEvt sixth;
  sixth.SetMapName(name);
  EXPECT_FALSE(sixth.Activate());
  // Taken before Deactivate, while the object still holds the slot. The sixth object then succeeds
  // with the same instance that failed before, so a refused Activate can be tried again.
  const int freed = attached[2]->Slot();
  attached[2]->Deactivate();
  ASSERT_TRUE(sixth.Activate());
  EXPECT_EQ(sixth.Slot(), freed);
}

TEST(MemoryMap, APostReachesTheOthersOnceButNeverThePoster) {
  const std::wstring name = UniqueMapName();
  Listener poster(name), other(name);
  ASSERT_TRUE(poster.channel.Activate());
  ASSERT_TRUE(other.channel.Activate());
  Harness::ScratchFolder scratch;
  // Only the poster keeps a journal, so the file shows what was posted, not what was heard.
  poster.channel.SetJournalFile(scratch / L"journal.txt");

  ASSERT_TRUE(poster.channel.Post(L"MD:\\表ソ\\報告.doc"));
  ASSERT_TRUE(Harness::WaitUntil(2000, [&] { return !other.updates.empty(); }));
  ASSERT_EQ(other.updates.size(), 1u);
  EXPECT_EQ(other.updates[0].slot, poster.channel.Slot());
  EXPECT_EQ(other.updates[0].text, L"MD:\\表ソ\\報告.doc");

  // Three posts before the other side looks: one update, carrying the latest text.
  other.updates.clear();
  // 2000 characters are cut to 1023, both in the update and in the journal.
  const std::wstring tooLong(2000, L'x');
  for (const std::wstring& text : {std::wstring(L"M1"), std::wstring(L"M2"), tooLong}) poster.channel.Post(text);
  ASSERT_TRUE(Harness::WaitUntil(2000, [&] { return !other.updates.empty(); }));
  // The condition is never true: this simply lets 300 ms pass, so that a surplus second update
  // would have arrived before the count is checked.
  Harness::WaitUntil(300, [] { return false; });
  ASSERT_EQ(other.updates.size(), 1u);
  EXPECT_EQ(other.updates[0].text, std::wstring(1023, L'x'));

  EXPECT_TRUE(poster.updates.empty());
  // The journal holds all four posts, M1 and M2 included, though the listener saw just the last of
  // the three quick ones.
  EXPECT_EQ(Harness::ReadFileBytes(scratch / L"journal.txt"),
            ToAnsi(L"MD:\\表ソ\\報告.doc\r\nM1\r\nM2\r\n" + std::wstring(1023, L'x') + L"\r\n"));
}

TEST(MemoryMap, TwoProcessesTalkThroughTheChannel) {
  const std::wstring name = UniqueMapName();
  Harness::ScratchFolder scratch;
  Listener test(name);
  ASSERT_TRUE(test.channel.Activate());
  Peer first(name, scratch / L"first.txt"), second(name, scratch / L"second.txt");
  // Hearing from two different slots proves both peers are attached; a ping sent earlier could be
  // missed.
  ASSERT_TRUE(Harness::WaitUntil(10000, [&] { return test.SlotsHeardFrom().size() == 2; }));
  const std::set<int> peerSlots = test.SlotsHeardFrom();
  EXPECT_EQ(peerSlots.count(test.channel.Slot()), 0u);

  for (int slot : peerSlots) {
    const std::wstring pong = L"pong " + std::to_wstring(slot) + L" 表7";
    // Cleared before the ping, so an answer has to come from this round. The search below then
    // allows for updates of the other peer in between.
    test.updates.clear();
    test.channel.Post(L"ping " + std::to_wstring(slot) + L" 表7");
    ASSERT_TRUE(Harness::WaitUntil(5000, [&] {
      return std::any_of(test.updates.begin(), test.updates.end(),
                         [&](const Listener::Update& u) { return u.slot == slot && u.text == pong; });
    })) << slot;
  }

  test.channel.Post(L"quit");
  // An exit code of 0 also means the peer has finished, so its report can be read below.
  EXPECT_EQ(first.Process().Wait(5000), 0u);
  EXPECT_EQ(second.Process().Wait(5000), 0u);
  for (Peer* peer : {&first, &second}) {
    const auto lines = peer->ReportLines();
    ASSERT_FALSE(lines.empty());
    // One character is enough for a slot, as slots run from 0 to 4. In "1 0 ping 1 表7" the own
    // slot stands at index 0 and the sender's at index 2, which the loop below compares.
    const std::wstring own = lines[0].substr(0, 1);
    // "<own slot> <update slot> <text>": its own ping came from the test's slot, and no update from itself.
    const std::wstring ping = own + L" " + std::to_wstring(test.channel.Slot()) + L" ping " + own + L" 表7";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), ping), 1) << ToAnsi(ping);
    for (const std::wstring& line : lines) {
      ASSERT_GE(line.size(), 3u);
      EXPECT_NE(line[0], line[2]) << ToAnsi(line);
    }
  }
}

TEST(MemoryMap, SlotsOfEndedProcessesAreTakenBack) {
  const std::wstring name = UniqueMapName();
  Harness::ScratchFolder scratch;
  Listener test(name);
  ASSERT_TRUE(test.channel.Activate());
  std::vector<std::unique_ptr<Peer>> peers;
  for (int i = 0; i < MemMapEvt::kProcessMax - 1; ++i)
    peers.push_back(std::make_unique<Peer>(name, scratch / (L"peer" + std::to_wstring(i) + L".txt")));
  // Four peers and the test's own object fill all five slots. Without waiting for every peer, the
  // late object might find a free slot and the refusal below would fail.
  ASSERT_TRUE(Harness::WaitUntil(10000, [&] { return test.SlotsHeardFrom().size() == peers.size(); }));

  MemMapEvt late;
  late.SetMapName(name);
  EXPECT_FALSE(late.Activate());
  peers[1]->Process().Kill();  // ends without detaching
  EXPECT_TRUE(late.Activate());

  test.channel.Post(L"quit");
  for (size_t i = 0; i < peers.size(); ++i) {
    // The killed peer did not end by itself, so no exit code of 0 is expected from it.
    if (i == 1) continue;
    EXPECT_EQ(peers[i]->Process().Wait(5000), 0u);
  }
}

// The other side posts, and before this side has looked it posts twice
// itself: its update handler still reads what the other side said.
TEST(MemoryMap, OwnPostsDoNotTakeAnUnreadTextAway) {
  const std::wstring name = UniqueMapName();
  Listener monitor(name), worker(name);
  ASSERT_TRUE(monitor.channel.Activate());
  ASSERT_TRUE(worker.channel.Activate());

  // The order matters: the monitor's text has to be in the channel, still unread by the worker,
  // when the worker posts over it.
  ASSERT_TRUE(monitor.channel.Post(L"CCancel"));
  ASSERT_TRUE(worker.channel.Post(L"MC:\\表ソ\\1.txt"));
  ASSERT_TRUE(worker.channel.Post(L"MC:\\表ソ\\2.txt"));
  ASSERT_TRUE(Harness::WaitUntil(2000, [&] { return !worker.updates.empty() && !monitor.updates.empty(); }));
  Harness::WaitUntil(300, [] { return false; });

  ASSERT_EQ(worker.updates.size(), 1u);
  EXPECT_EQ(worker.updates[0].slot, monitor.channel.Slot());
  EXPECT_EQ(worker.updates[0].text, L"CCancel");
  ASSERT_EQ(monitor.updates.size(), 1u);
  EXPECT_EQ(monitor.updates[0].text, L"MC:\\表ソ\\2.txt");  // the latest of the other side
  EXPECT_EQ(worker.channel.Text(), L"MC:\\表ソ\\2.txt");   // outside the handler: the block itself
}
