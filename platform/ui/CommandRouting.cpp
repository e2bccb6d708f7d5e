/*
 * Looks up handlers and enablers in each target's tables, and walks the chain's targets in order
 * for dispatching, for a command's state, and for posting a command to the event loop.
 */
#include "platform/ui/CommandRouting.h"

#include "platform/runtime/EventLoop.h"
#include "platform/ui/Control.h"

namespace ui {

bool CommandTarget::Execute(int id) const {
    const auto found = handlers_.find(id);
    if (found == handlers_.end() || !found->second)
        return false;
    found->second();
    return true;
}

bool CommandTarget::Evaluate(TCommandEnabler& enabler) const {
    const auto found = enablers_.find(enabler.Id());
    if (found == enablers_.end() || !found->second)
        return false;
    found->second(enabler);
    return true;
}

bool CommandChain::Dispatch(int id) const {
    for (const CommandTarget* target : targets_()) {
        if (target && target->Handles(id)) {
            RunGuarded([&] { target->Execute(id); });
            return true;
        }
    }
    return false;
}

TCommandEnabler CommandChain::State(int id) const {
    TCommandEnabler state(id);
    bool handled = false;
    for (const CommandTarget* target : targets_()) {
        if (!target)
            continue;
        if (target->Evaluate(state))
            return state;
        // Remembers whether any earlier target has a handler, for the case where no enabler
        // decides.
        handled = handled || target->Handles(id);
    }
    state.Enable(handled);
    return state;
}

void CommandChain::Post(rt::EventLoop& loop, int id) const {
    // Copies the targets function, not the chain, so the posted task does not depend on this chain
    // still existing. The targets are asked when the task runs, not when it is posted.
    loop.Post([targets = targets_, id] { CommandChain(targets).Dispatch(id); });
}

}  // namespace ui
