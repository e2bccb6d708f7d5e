#pragma once
// How GoogleTest prints the suite's values in a failed check, where it would otherwise show their
// raw bytes ("4-byte object <A4-01 00-00>") or a bare number: an ExactDecimal as its decimal text
// with its two fields, a refusal by its kind's name and its reason, a file mode in octal, a system
// error by its name, the file operations of a save by what they count. Every test is compiled
// with this header (suite_test).

#include <gtest/gtest-printers.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>

#include "platform/text/ExactDecimal.h"
#include "platform/text/Refusal.h"
#include "tests/support/FileOperations.h"

namespace txt {

// "1,50 (digits 150, scale 2)": digits x 10^-scale with ',' as decimal separator; the fields tell
// apart values that read the same (1200 as 12 and -2, or as 1200 and 0). A scale beyond 40
// either way prints the fields alone.
inline void PrintTo(const ExactDecimal& value, std::ostream* os) {
    const bool negative = value.digits < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value.digits)
                                             : static_cast<std::uint64_t>(value.digits);
    std::string text = std::to_string(magnitude);
    if (value.scale > 40 || value.scale < -40) {
        text.clear();
    } else if (value.scale > 0) {
        const auto scale = static_cast<std::size_t>(value.scale);
        if (text.size() <= scale)
            text.insert(0, scale + 1 - text.size(), '0');
        text.insert(text.size() - scale, 1, ',');
    } else if (value.digits != 0) {
        text.append(static_cast<std::size_t>(-value.scale), '0');
    }
    if (!text.empty())
        *os << (negative ? "-" : "") << text << ' ';
    *os << "(digits " << value.digits << ", scale " << value.scale << ')';
}

// A refusal's kind by its name ("BeyondTheField"), a kind no name is known for by its number.
inline void PrintTo(RefusalKind kind, std::ostream* os) {
    switch (kind) {
        case RefusalKind::Plain:
            *os << "Plain";
            return;
        case RefusalKind::FurtherDigitsDecide:
            *os << "FurtherDigitsDecide";
            return;
        case RefusalKind::BeyondTheField:
            *os << "BeyondTheField";
            return;
        case RefusalKind::NotOnOrOff:
            *os << "NotOnOrOff";
            return;
        case RefusalKind::FileFault:
            *os << "FileFault";
            return;
    }
    *os << "RefusalKind(" << static_cast<int>(kind) << ')';
}

// A refusal as its kind and its reason: "BeyondTheField: \"reason\"" ("" for none).
inline void PrintTo(const Refusal& refusal, std::ostream* os) {
    PrintTo(refusal.kind, os);
    *os << ": ";
    testing::internal::UniversalPrint(refusal.reason, os);
}

}  // namespace txt

namespace test_support {

// "2 flushes, 2 locks, 1 rename": each count by what it counts.
inline void PrintTo(const FileOperations& counted, std::ostream* os) {
    const auto count = [os](int n, const char* one, const char* several) {
        *os << n << ' ' << (n == 1 ? one : several);
    };
    count(counted.flushes, "flush", "flushes");
    *os << ", ";
    count(counted.locks, "lock", "locks");
    *os << ", ";
    count(counted.renames, "rename", "renames");
}

}  // namespace test_support

// A file mode in octal, "0644", as the file system shows it; "unknown" for perms::unknown. Its
// type lives in std::filesystem, where nothing may be added, so GoogleTest's universal printer is
// taught it instead.
namespace testing::internal {

template <>
class UniversalPrinter<std::filesystem::perms> {
  public:
    static void Print(std::filesystem::perms mode, std::ostream* os) {
        if (mode == std::filesystem::perms::unknown) {
            *os << "unknown";
            return;
        }
        char text[16];
        std::snprintf(text, sizeof text, "0%03o", static_cast<unsigned>(mode));
        *os << text;
    }
};

// A system error by its name and text, "ENOSPC (No space left on device)"; an error of another
// category by its category and text, "iostream 1 (iostream error)"; no error as "no error".
// std::errc prints as the error it names.
template <>
class UniversalPrinter<std::error_code> {
  public:
    static void Print(const std::error_code& error, std::ostream* os) {
        if (!error) {
            *os << "no error";
            return;
        }
        const bool system = error.category() == std::generic_category() ||
                            error.category() == std::system_category();
        const char* name = system ? ::strerrorname_np(error.value()) : nullptr;
        if (name)
            *os << name;
        else
            *os << error.category().name() << ' ' << error.value();
        *os << " (" << error.message() << ')';
    }
};

template <>
class UniversalPrinter<std::errc> {
  public:
    static void Print(std::errc error, std::ostream* os) {
        UniversalPrinter<std::error_code>::Print(std::make_error_code(error), os);
    }
};

}  // namespace testing::internal
