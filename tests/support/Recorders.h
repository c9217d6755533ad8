// Test doubles of the command interfaces: a presenter and a result view that
// record what they are asked to do, and a save dialog that answers by itself.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/MessagePresenter.h"
#include "core/ResultView.h"
#include "core/SaveFileDialog.h"

namespace sqlc::testsupport {

class RecordingPresenter : public core::MessagePresenter {
  public:
    void showMessage(const std::string& text) override { record(text); }
    void showMessageWithDetails(const std::string& text, const std::string& more) override {
        details.push_back(more);
        record(text);
    }
    void present(core::MessageKind kind, const std::string& text,
                 const std::string& more) override {
        pendingKind_ = kind;
        core::MessagePresenter::present(kind, text, more);
    }
    // Runs while a message box would be open (e.g. a user reading it).
    std::function<void()> onMessage;
    std::vector<std::string> messages;      // the user message box
    std::vector<core::MessageKind> kinds;   // the kind of each of them
    std::vector<std::string> details;       // the details of the boxes that had them
    std::vector<std::string> errors;        // the default error display, "." rule applied

  protected:
    void displayError(const std::string& text) override { errors.push_back(text); }

  private:
    void record(const std::string& text) {
        messages.push_back(text);
        kinds.push_back(pendingKind_);
        pendingKind_ = core::MessageKind::plain;
        if (onMessage) onMessage();
    }
    core::MessageKind pendingKind_ = core::MessageKind::plain;
};

class RecordingResultView : public core::ResultView {
  public:
    void removeAllColumns() override { calls.push_back("remove"); }
    void detach() override { calls.push_back("detach"); }
    void attach() override { calls.push_back("attach"); }
    void createAllColumns() override { calls.push_back("create"); }
    std::vector<std::string> calls;
};

class ScriptedSaveDialog : public core::SaveFileDialog {
  public:
    void setDefaultExtension(const std::string& e) override { extension = e; }
    void setFilters(const std::vector<core::FileFilter>& f) override {
        filters = f;
        description = f.empty() ? std::string() : f.front().description;
        pattern = f.empty() ? std::string() : f.front().pattern;
    }
    bool execute() override {
        ++shown;
        return accept;
    }
    std::string fileName() const override { return answer; }
    int selectedFilter() const override { return chosenFilter; }
    bool confirmReplace(const std::string& fileName) override {
        askedToReplace.push_back(fileName);
        return onReplace ? onReplace(fileName) : true;
    }

    bool accept = true;
    std::string answer;
    int shown = 0;
    int chosenFilter = 0;  // the file type the "user" picks
    std::string extension, description, pattern;  // of the first file type
    std::vector<core::FileFilter> filters;
    // The "user" answering whether an existing file may be replaced (yes when
    // unset); the files asked about.
    std::function<bool(const std::string&)> onReplace;
    std::vector<std::string> askedToReplace;
};

}  // namespace sqlc::testsupport
