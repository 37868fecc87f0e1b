#include "Verifier.h"

#include <cstdint>
#include <cstring>

#include "ChannelMessages.h"
#include "CopyPauses.h"
#include "CopyRules.h"
#include "ProtectedKinds.h"
#include "SpoolNames.h"
#include "Text.h"

namespace {

// Reads past the system's cache need buffers aligned to the volume's sector; a page covers every sector size.
constexpr size_t kBufferAlignment = 4096;

constexpr wchar_t kDifferentRepaired[] = L"照合で元のファイルと違うコピーが見つかり、コピーし直しました。";
constexpr wchar_t kUnreadableRepaired[] = L"照合で読めないコピーが見つかり、コピーし直しました。";
constexpr wchar_t kDifferentFailed[] = L"照合で元のファイルと違うコピーが見つかりましたが、直せませんでした。";
constexpr wchar_t kUnreadableFailed[] = L"照合で読めないコピーが見つかりましたが、直せませんでした。";
constexpr wchar_t kChangedMeanwhile[] = L"照合で違うコピーが見つかりましたが、元のファイルがその間に変わりました。";

char* Aligned(char* memory) {
  const auto address = reinterpret_cast<std::uintptr_t>(memory);
  return memory + (kBufferAlignment - address % kBufferAlignment) % kBufferAlignment;
}

}  // namespace

std::wstring VerifyLogLine(const VerifyTally& tally) {
  const auto number = [](unsigned long long n) { return std::to_wstring(n); };
  return std::wstring(tally.stopped ? L"バックアップの照合を途中で止めました。" : L"バックアップを照合しました。") +
         L"ファイル " + number(tally.files) + L" (" + number(tally.bytes) + L" バイト)、違い " +
         number(tally.damaged) + L"、コピーし直し " + number(tally.repaired) + L"、失敗 " + number(tally.failed);
}

Verifier::Verifier(CopyHost& host, VerifyHost& verifyHost, WorkerFlags& flags, CopySystem& system, Copier& copier)
    : host_(host),
      verifyHost_(verifyHost),
      flags_(flags),
      system_(system),
      copier_(copier),
      buffers_(std::make_unique<char[]>(2 * BlockSize::kMaxBytes + kBufferAlignment)),
      sourceBlock_(Aligned(buffers_.get())),
      copyBlock_(sourceBlock_ + BlockSize::kMaxBytes) {}

Verifier::~Verifier() = default;

VerifyTally Verifier::Run(const std::wstring& userFolder, const LiveLocations& live, std::wstring_view scope) {
  tally_ = {};
  userFolder_ = userFolder;
  live_ = &live;
  timeStep_ = VolumeTimeStep(userFolder);
  // The load is looked at before the first file; the spool was just served.
  lastMessages_ = lastSpoolLook_ = GetTickCount64();
  lastLoadLook_ = 0;
  for (const std::wstring& root : Roots(scope)) {
    if (!KeepGoing()) break;
    VerifyRoot(root);
  }
  tally_.stopped = Stopping();
  if (tally_.failed > 0) host_.Post(ErrorMessage(kVerifyUnrepairedText));
  return tally_;
}

std::vector<std::wstring> Verifier::Roots(std::wstring_view scope) const {
  if (SameText(scope, kVerifyAll)) return CopyAreas(userFolder_);
  std::vector<std::wstring> roots;
  for (const BackupCopy& copy : BackupCopiesOf(userFolder_, scope, *live_)) roots.push_back(copy.path);
  return roots;
}

void Verifier::VerifyRoot(const std::wstring& root) {
  FileStamp stamp;
  if (system_.Stamp(root, stamp)) {
    VerifyCopy(root, stamp);
    return;
  }
  const auto visit = [&](WalkedFolder& folder) {
    for (const TreeEntry& file : folder.files) {
      if (!KeepGoing()) return false;
      VerifyCopy(folder.path + file.name, FileStamp{file.lastWrite, file.size});
    }
    return KeepGoing();
  };
  WalkTree(root, TreeKind::Backup, visit, [this] { return KeepResponsive(); });
}

void Verifier::VerifyCopy(const std::wstring& copy, const FileStamp& stamp) {
  const LiveOrigin origin = LiveOriginOf(userFolder_, copy, *live_);
  if (!origin.kind || origin.livePath.empty()) return;
  if (origin.reversal != Reversal::Mirror && origin.reversal != Reversal::ByName) return;
  const Comparison found = Compare(origin.livePath, copy, stamp);
  if (found != Comparison::Equal && found != Comparison::Different && found != Comparison::CopyUnreadable) return;
  ++tally_.files;
  tally_.bytes += stamp.size;
  if (found != Comparison::Equal) Repair(origin.livePath, copy, *origin.kind, found);
}

// The copy is compared only with the live file it was made from: the same
// time (as the backup's volume keeps times) and size.
Verifier::Comparison Verifier::Compare(const std::wstring& source, const std::wstring& copy,
                                       const FileStamp& copyStamp) {
  const ScopedHandle in = system_.OpenLiveToVerify(source);
  FileStamp start;
  if (!in || !system_.Stamp(in.Get(), start)) return Comparison::NotCompared;
  if (start.size != copyStamp.size || !SameWriteTime(start.written, copyStamp.written, timeStep_))
    return Comparison::SourceChanged;

  host_.Post(VerifyProgressMessage(source));
  DWORD error = ERROR_SUCCESS;
  const ScopedHandle out = system_.OpenCopyToVerify(copy, error);
  if (!out) {
    // Gone meanwhile (an optimization), or held by another program for a moment: nothing to judge.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_SHARING_VIOLATION)
      return Comparison::NotCompared;
    return Comparison::CopyUnreadable;
  }
  const Comparison result = CompareBlocks(in.Get(), out.Get());
  if (result != Comparison::Different) return result;
  // A live file written while it was read differs for that reason alone.
  FileStamp end;
  if (!system_.Stamp(in.Get(), end) || !SameStamp(start, end)) return Comparison::SourceChanged;
  return result;
}

Verifier::Comparison Verifier::CompareBlocks(HANDLE source, HANDLE copy) {
  BlockSize blockSize;
  for (;;) {
    blockSize.StepStarts();
    DWORD fromSource = 0, fromCopy = 0;
    if (!system_.Read(source, sourceBlock_, blockSize.Bytes(), fromSource)) return Comparison::NotCompared;
    if (!system_.Read(copy, copyBlock_, blockSize.Bytes(), fromCopy)) return Comparison::CopyUnreadable;
    if (fromSource != fromCopy || std::memcmp(sourceBlock_, copyBlock_, fromCopy) != 0) return Comparison::Different;
    if (fromCopy == 0) return Comparison::Equal;
    blockSize.StepEnds();
    if (!KeepResponsive()) return Comparison::Stopped;
  }
}

// Through the copy engine's one replace: the damaged copy goes the way every
// replaced copy goes. Then the new copy is read back as the old one was.
void Verifier::Repair(const std::wstring& source, const std::wstring& copy, ProtectedKind kind, Comparison found) {
  ++tally_.damaged;
  copier_.CopyOne(kind, source, copy);
  FileStamp now;
  const Comparison again = system_.Stamp(copy, now) ? Compare(source, copy, now) : Comparison::CopyUnreadable;
  const bool unreadable = found == Comparison::CopyUnreadable;
  switch (again) {
    case Comparison::Equal:
      ++tally_.repaired;
      verifyHost_.Log((unreadable ? kUnreadableRepaired : kDifferentRepaired) + copy);
      break;
    case Comparison::SourceChanged:
      // The ordinary pass copies a changed file; the damage no longer matters.
      verifyHost_.Log(kChangedMeanwhile + copy);
      break;
    case Comparison::Stopped:
      break;
    default:
      ++tally_.failed;
      verifyHost_.Log((unreadable ? kUnreadableFailed : kDifferentFailed) + copy);
      break;
  }
}

bool Verifier::Stopping() const { return flags_.cancel || flags_.abort || flags_.shutdown; }

bool Verifier::KeepResponsive() {
  const ULONGLONG now = GetTickCount64();
  if (now - lastMessages_ >= Pauses::kMessageIntervalMs) {
    host_.ProcessMessages();
    lastMessages_ = now;
  }
  if (!MayGoOn()) return false;
  if (now - lastLoadLook_ < kLoadLookMs) return true;
  return WaitWhileBusy();
}

// A log-off query holds the reading, as it holds a copy, until Windows says
// whether the session ends; after a cancelled log-off the reading goes on.
bool Verifier::MayGoOn() {
  if (flags_.shutdown) copier_.AwaitLogOffAnswer();
  return !Stopping();
}

// Each look measures the load since the one before; the pass's own reading
// is not part of it (the worker leaves its own share out).
bool Verifier::WaitWhileBusy() {
  while (verifyHost_.MachineBusy()) {
    for (ULONGLONG waited = 0; waited < kLoadLookMs; waited += kBusyStepMs) {
      host_.Pause(kBusyStepMs);
      if (!MayGoOn()) return false;
    }
  }
  lastLoadLook_ = lastMessages_ = GetTickCount64();
  return true;
}

bool Verifier::KeepGoing() {
  if (!KeepResponsive()) return false;
  if (GetTickCount64() - lastSpoolLook_ >= kSpoolLookMs) {
    verifyHost_.ServeSpool();
    lastSpoolLook_ = GetTickCount64();
  }
  return MayGoOn();
}
