#pragma once
// Records every message box a test provokes and answers it without a window.
//
//   testsupport::TMsgRecorder boxes;          // installed for this scope
//   boxes.Answer(base::MsgCancel);            // answers for the next boxes, in order
//   ... code under test ...
//   ASSERT_EQ(boxes.Shown.size(), 1u);
//   EXPECT_EQ(boxes.Shown[0].Caption, "Load Service");
//
// A box without a queued answer is answered as its automatic close would answer it.
#include <deque>
#include <vector>

#include "base/msg_box.h"

namespace testsupport {

class TMsgRecorder {
public:
  TMsgRecorder() : scope_([this](const base::TMsgRequest& r) { return Record(r); }) {}

  // Queues the answer for the next box that has none yet.
  void Answer(int modalResult, bool dontAsk = false) { answers_.push_back({modalResult, dontAsk}); }

  std::vector<base::TMsgRequest> Shown;

private:
  base::TMsgAnswer Record(const base::TMsgRequest& r) {
    Shown.push_back(r);
    if (answers_.empty()) return {r.AutoCloseResult, false};
    base::TMsgAnswer a = answers_.front();
    answers_.pop_front();
    return a;
  }

  std::deque<base::TMsgAnswer> answers_;
  base::TMsgSinkScope scope_;  // last: installed after the members it uses exist
};

}  // namespace testsupport
