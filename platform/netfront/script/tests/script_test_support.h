// A page for script tests: a host that keeps a title, a document address and a few elements,
// and records what scripts asked of it; and a clock the test moves.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/netfront/script/script_page.h"

namespace nfkit::script::testing {

struct Finished {
  JobId job;
  JobResult result;
};

class RecordingHost : public ScriptHost {
 public:
  void RaiseDialog(const DialogRequest& request) override {
    dialogs.push_back(request);
    if (answerAtOnce) answerAtOnce(request);
  }
  void JobDone(JobId job, const JobResult& result) override { finished.push_back({job, result}); }
  std::string Title() override { return title; }
  void SetTitle(const std::string& text) override { title = text; }
  void WriteDocument(const std::string& text) override { written.push_back(text); }
  ElementId FindElement(const std::string& id) override {
    for (const auto& [element, properties] : elements) {
      auto it = properties.find("id");
      if (it != properties.end() && it->second == id) return element;
    }
    return 0;
  }
  bool ElementProperty(ElementId element, const std::string& name, std::string* value) override {
    auto it = elements[element].find(name);
    if (it == elements[element].end()) return false;
    *value = it->second;
    return true;
  }
  bool SetElementProperty(ElementId element, const std::string& name,
                          const std::string& value) override {
    if (name != "value") return false;
    elements[element][name] = value;
    return true;
  }
  std::string Location() override { return location; }
  void Navigate(const std::string& url) override { navigations.push_back(url); }
  void OpenWindow(const std::string& url, const std::string& name) override {
    windows.push_back(url + " " + name);
  }

  // The result of a job that ended (fails the test when it has not).
  const JobResult& ResultOf(JobId job) const {
    for (const Finished& f : finished) {
      if (f.job == job) return f.result;
    }
    static const JobResult none{JobOutcome::Failed, "not finished", false, false, ""};
    return none;
  }
  bool Done(JobId job) const { return ResultOf(job).error != "not finished"; }

  std::string title = "start";
  std::string location = "http://example.org/page.html";
  std::map<ElementId, std::map<std::string, std::string>> elements;
  std::vector<DialogRequest> dialogs;
  std::vector<Finished> finished;
  std::vector<std::string> written;
  std::vector<std::string> navigations;
  std::vector<std::string> windows;
  std::function<void(const DialogRequest&)> answerAtOnce;
};

// A tick that moves only when a test says so, or by `step` at every read.
struct TestClock {
  static inline int32_t now = 0;
  static inline int32_t step = 0;
  static int32_t Read() {
    now += step;
    return now;
  }
};

}  // namespace nfkit::script::testing
