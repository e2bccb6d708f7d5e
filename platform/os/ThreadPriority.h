#pragma once
// Raises the calling thread's scheduling priority for the lifetime of the object, on a
// best-effort basis: an unprivileged process is refused and keeps its priority, which is no
// error. The destructor gives the thread back the priority it had before.

namespace os {

class RaisedThreadPriority {
  public:
    RaisedThreadPriority();
    ~RaisedThreadPriority();
    RaisedThreadPriority(const RaisedThreadPriority&) = delete;
    RaisedThreadPriority& operator=(const RaisedThreadPriority&) = delete;

  private:
    int previousNice_;
    bool changed_ = false;
};

// The calling thread's nice value (lower runs first).
int CurrentThreadNice();

}  // namespace os
