#pragma once
// Puts a fresh record in the place of `record`, at the same address, so that what holds a
// reference to it sees the new one. The settings record has no assignment (its drive session and
// command buffer are written only through their steps); a test starts over with this instead.

#include <memory>
#include <utility>

template <class Record, class... Args>
void Renew(Record& record, Args&&... args) {
    std::destroy_at(&record);
    std::construct_at(&record, std::forward<Args>(args)...);
}
