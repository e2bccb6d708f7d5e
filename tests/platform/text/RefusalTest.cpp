// The shape of a refusal: a value or why not (Refusable<T>), nothing or why not
// (Refusable<void>), a refusal thrown inside nested checks and returned at one boundary
// (CatchRefusal), and a refusal the program does not word (Unworded).
#include "platform/text/Refusal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <type_traits>

#include "tests/support/GTestPrinters.h"

namespace {

using txt::Refusable;
using txt::Refusal;
using txt::RefusalKind;

// Neither a bool nor a text stands for an outcome by accident: `return false;` or `return why;`
// in a function that makes nothing does not compile, and an outcome is tested only on purpose.
static_assert(!std::is_convertible_v<bool, Refusable<void>>);
static_assert(!std::is_convertible_v<std::string, Refusable<void>>);
static_assert(!std::is_convertible_v<const char*, Refusable<void>>);
static_assert(!std::is_convertible_v<Refusable<void>, bool>);
static_assert(std::is_convertible_v<Refusal, Refusable<void>>);

// A check of the form the callers write: taken by `return {};`, refused by returning the Refusal.
Refusable<void> Check(const std::optional<Refusal>& refusal) {
    if (refusal)
        return *refusal;
    return {};
}

const Refusal kRefusals[] = {
    {"The value of P3 is out of range", RefusalKind::Plain},
    {"Line 4 (Z) is no command", RefusalKind::FileFault},
    {"nennspg", RefusalKind::BeyondTheField},
    {"", RefusalKind::FurtherDigitsDecide},
    {"", RefusalKind::NotOnOrOff},
};

TEST(RefusableVoid, TakenByAnEmptyReturnAndRefusedWithTheRefusalWhole) {
    const Refusable<void> taken = Check(std::nullopt);
    EXPECT_TRUE(taken.Taken());
    EXPECT_TRUE(taken);
    for (const Refusal& refusal : kRefusals) {
        const Refusable<void> refused = Check(refusal);
        EXPECT_FALSE(refused.Taken()) << refusal.reason;
        EXPECT_FALSE(refused) << refusal.reason;
        EXPECT_EQ(refused.Why(), refusal);
    }
}

TEST(RefusableVoid, AnAssignedOutcomeReplacesTheOneBefore) {
    Refusable<void> outcome;
    EXPECT_TRUE(outcome);
    outcome = kRefusals[0];
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.Why(), kRefusals[0]);
    outcome = kRefusals[1];
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.Why(), kRefusals[1]);
    const Refusable<void> copy = outcome;
    outcome = {};
    EXPECT_TRUE(outcome);
    ASSERT_FALSE(copy);
    EXPECT_EQ(copy.Why(), kRefusals[1]);
}

TEST(RefusableVoid, TheReasonOfATakenOutcomeIsNoRefusalToRead) {
    const Refusable<void> taken;
    EXPECT_THROW((void)taken.Why(), std::bad_optional_access);
}

TEST(RefusableValue, ARefusedValueThrowsItsRefusalForTheBoundaryToReturn) {
    for (const Refusal& refusal : kRefusals) {
        const Refusable<int> refused = refusal;
        EXPECT_FALSE(refused);
        EXPECT_EQ(refused.Why(), refusal);
        const Refusable<int> caught = txt::CatchRefusal([&] { return refused.Value() + 1; });
        ASSERT_FALSE(caught);
        EXPECT_EQ(caught.Why(), refusal);
    }
    const Refusable<int> caught = txt::CatchRefusal([] { return Refusable<int>(41).Value() + 1; });
    ASSERT_TRUE(caught);
    EXPECT_EQ(*caught, 42);
}

TEST(Unworded, NamesNoReasonAndKeepsTheKindItIsGiven) {
    EXPECT_EQ(txt::Unworded(), (Refusal{"", RefusalKind::Plain}));
    for (const RefusalKind kind :
         {RefusalKind::Plain, RefusalKind::FurtherDigitsDecide, RefusalKind::BeyondTheField,
          RefusalKind::NotOnOrOff, RefusalKind::FileFault})
        EXPECT_EQ(txt::Unworded(kind), (Refusal{"", kind}));
}

}  // namespace
