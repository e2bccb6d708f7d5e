#pragma once
// Commands by numeric id, as the lift tool's windows route them. Each window, the MDI client and
// the application keep a response table (`CommandTarget`): handlers and enablers by command id.
// A `CommandChain` asks its targets in order (active child, client, frame, application):
//
// - a command runs the handler of the first target that has one; a command nobody handles does
//   nothing;
// - a command's state comes from the enabler of the first target that has one; without any
//   enabler, a command is enabled exactly when some target handles it, so menu items and toolbar
//   buttons of commands without a handler appear greyed.

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace rt {
class EventLoop;
}

namespace ui {

// What an enabler decides for one command.
class TCommandEnabler {
  public:
    explicit TCommandEnabler(int id) : id_(id) {}
    int Id() const { return id_; }
    void Enable(bool on = true) { enabled_ = on; }
    bool Enabled() const { return enabled_; }
    void SetCheck(bool on) { checked_ = on; }
    std::optional<bool> Checked() const { return checked_; }

  private:
    int id_;
    bool enabled_ = true;
    std::optional<bool> checked_;
};

class CommandTarget {
  public:
    using Handler = std::function<void()>;
    using Enabler = std::function<void(TCommandEnabler&)>;

    void Bind(int id, Handler handler) { handlers_[id] = std::move(handler); }
    void BindEnabler(int id, Enabler enabler) { enablers_[id] = std::move(enabler); }
    bool Handles(int id) const { return handlers_.count(id) != 0; }
    bool HasEnabler(int id) const { return enablers_.count(id) != 0; }
    // Runs the handler of `id`; false when there is none.
    bool Execute(int id) const;
    // Runs the enabler of `id` on `enabler`; false when there is none.
    bool Evaluate(TCommandEnabler& enabler) const;

  private:
    std::map<int, Handler> handlers_;
    std::map<int, Enabler> enablers_;
};

class CommandChain {
  public:
    // The targets to ask, first first; asked afresh for every command, since the active child
    // changes. Null entries are skipped.
    using Targets = std::function<std::vector<const CommandTarget*>()>;
    explicit CommandChain(Targets targets) : targets_(std::move(targets)) {}

    // Runs the command inside the error guard; false when no target handles it.
    bool Dispatch(int id) const;
    // The command's state by the rule above.
    TCommandEnabler State(int id) const;
    // Runs the command at the next pump of `loop` (the old posted WM_COMMAND).
    void Post(rt::EventLoop& loop, int id) const;

  private:
    Targets targets_;
};

}  // namespace ui
