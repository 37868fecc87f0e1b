#pragma once
// Measures the settings window's size figures on a thread of its own, so the
// window keeps painting and answering while a large My Documents is walked.
//
// Each request names its figure; a newer request for a figure replaces an
// older one still waiting and makes the result of one under way void, so
// clicks in quick succession cost one walk each at most and the figure shown
// is always that of the latest check marks. The requests run one after the
// other, in order. The thread tells the owner through wake (from the
// measuring thread) that results or progress are ready; the owner collects
// them on its own thread with TakeResults.
//
// A walk under way cannot be stopped: when the meter goes, its thread
// finishes the item it is on and ends unseen. wake must stay callable after
// the meter is gone (post a message, nothing more).
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "SelectionSizes.h"

enum class SizeFigure {
  MailTotal,
  BrowserTotal,
  FolderTotal,
  MailSelection,
  BrowserSelection,
  FolderSelection,
  FileSelection,
  ExistingBackup,
  Versions,  // the previous versions on the destination
};

class SizeMeter {
 public:
  struct Result {
    SizeFigure figure;
    long long bytes;
  };
  // What is measured now, for a progress line.
  struct Progress {
    TreeSizeItem item;
    int waiting = 0;  // requests after this one
  };

  SizeMeter(TreeSizeFunction treeSize, std::function<void()> wake);
  ~SizeMeter();
  SizeMeter(const SizeMeter&) = delete;
  SizeMeter& operator=(const SizeMeter&) = delete;

  void Request(SizeFigure figure, SizeQuery query);
  // The results of the latest requests that arrived since the last call, in order.
  std::vector<Result> TakeResults();
  // A request is waiting or being measured, or a result has not been taken.
  bool Busy() const;
  // Whether this figure's latest request has not delivered its result yet.
  bool Pending(SizeFigure figure) const;
  std::optional<Progress> CurrentProgress() const;

 private:
  struct Job {
    SizeFigure figure;
    SizeQuery query;
    unsigned long long serial;
  };
  struct State {
    TreeSizeFunction treeSize;
    std::function<void()> wake;
    std::mutex mutex;
    std::condition_variable work;
    std::deque<Job> queue;
    std::optional<Job> running;
    std::optional<TreeSizeItem> current;
    std::vector<Result> results;
    std::vector<std::pair<SizeFigure, unsigned long long>> latest;  // the serial each figure waits for
    unsigned long long nextSerial = 1;
    bool stop = false;

    unsigned long long Latest(SizeFigure figure) const;
  };
  static void Run(std::shared_ptr<State> state);

  std::shared_ptr<State> state_;
  std::thread thread_;
};
