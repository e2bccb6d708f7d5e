/*
 * Turns a fault's text form into a Fault. Each exact name in the first table gives its kind with
 * ms 0. The "delay:" and "split:" prefixes take a decimal millisecond count after them. Any other
 * text yields nullopt, including a spelling for Hold, which neither table has.
 */
#include "Fault.h"

#include <utility>

namespace drivesim {

std::optional<Fault> ParseFault(const std::string& text) {
    static const std::pair<const char*, Fault::Kind> kPlain[] = {
        {"none", Fault::Kind::None},
        {"silence", Fault::Kind::Silence},
        {"bad-crc", Fault::Kind::BadCrc},
        {"wrong-slave", Fault::Kind::WrongSlave},
        {"wrong-function", Fault::Kind::WrongFunction},
        {"extra-byte", Fault::Kind::ExtraByte},
        {"missing-byte", Fault::Kind::MissingByte},
        {"wrong-transaction", Fault::Kind::WrongTransaction},
        {"wrong-protocol", Fault::Kind::WrongProtocol},
        {"wrong-length", Fault::Kind::WrongLength},
    };
    for (const auto& [name, kind] : kPlain) {
        if (text == name)
            return Fault{kind, 0};
    }
    static const std::pair<const char*, Fault::Kind> kTimed[] = {
        {"delay:", Fault::Kind::Delay},
        {"split:", Fault::Kind::Split},
    };
    for (const auto& [prefix, kind] : kTimed) {
        const std::string p = prefix;
        if (text.compare(0, p.size(), p) != 0)
            continue;
        const std::string number = text.substr(p.size());
        // Six digits at most keep ms within 999999, so the int cannot overflow; "delay:" with
        // nothing after it is refused.
        if (number.empty() || number.size() > 6)
            return std::nullopt;
        int ms = 0;
        for (char c : number) {
            if (c < '0' || c > '9')
                return std::nullopt;
            ms = ms * 10 + (c - '0');
        }
        return Fault{kind, ms};
    }
    return std::nullopt;
}

}  // namespace drivesim
