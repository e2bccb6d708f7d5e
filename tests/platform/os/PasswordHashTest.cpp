/*
 * Checks the password functions: HashPassword gives a stored form shaped
 * pbkdf2-sha256$iterations$salt-hex$hash-hex, with a salt of its own on each call unless one is
 * passed in. PasswordMatches accepts only the exact password, and IsPasswordHash and
 * PasswordMatches both refuse a stored form with any malformed field.
 */
#include "platform/os/PasswordHash.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PasswordHash, StoredFormHidesThePasswordAndMatchesOnlyItExactly) {
    const std::string stored = os::HashPassword("Pivlet");
    EXPECT_TRUE(os::IsPasswordHash(stored));
    // The plain password must not appear anywhere in the stored form.
    EXPECT_EQ(stored.find("Pivlet"), std::string::npos);
    EXPECT_TRUE(os::PasswordMatches("Pivlet", stored));
    // The wrong candidates cover a change of case, an added or missing space or character, and the
    // empty string.
    for (const char* wrong : {"pivlet", "PIVLET", "Pivlet ", " Pivlet", "Pivle", "", "Pivlett"}) {
        EXPECT_FALSE(os::PasswordMatches(wrong, stored)) << wrong;
    }
}

TEST(PasswordHash, EveryHashHasItsOwnSalt) {
    const std::string first = os::HashPassword("Kru");
    const std::string second = os::HashPassword("Kru");
    // Two hashes of one password differ because each has its own salt, yet each still verifies.
    EXPECT_NE(first, second);
    EXPECT_TRUE(os::PasswordMatches("Kru", first));
    EXPECT_TRUE(os::PasswordMatches("Kru", second));
}

TEST(PasswordHash, FixedSaltGivesTheSameFormAndKnownDigest) {
    // PBKDF2-HMAC-SHA256, password "password", salt "salt", 4096 iterations: a published vector.
    const std::vector<std::uint8_t> salt{'s', 'a', 'l', 't'};
    // With the salt and iteration count fixed, the output is deterministic; the third field is the
    // four salt bytes in hex.
    EXPECT_EQ(os::HashPassword("password", salt, 4096),
              "pbkdf2-sha256$4096$73616c74$"
              "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
}

TEST(PasswordHash, MalformedStoredFormsMatchNothing) {
    const std::string good = os::HashPassword("x", {1, 2, 3, 4}, 1000);
    ASSERT_TRUE(os::PasswordMatches("x", good));
    // The hex digest after the last '$' is reused in the malformed forms below, so in each of them
    // only the altered field is wrong.
    const std::string hash = good.substr(good.rfind('$') + 1);
    for (const std::string& bad : {
             std::string(""),
             std::string("x"),
             "sha1$1000$01020304$" + hash,
             "pbkdf2-sha256$999$01020304$" + hash,          // too few iterations
             "pbkdf2-sha256$99999999999$01020304$" + hash,  // too many
             "pbkdf2-sha256$1000x$01020304$" + hash,
             "pbkdf2-sha256$1000$$" + hash,                    // no salt
             "pbkdf2-sha256$1000$0102030$" + hash,             // odd hex
             "pbkdf2-sha256$1000$01020304$" + hash.substr(2),  // short hash
             "pbkdf2-sha256$1000$01020304$" + hash + "$",
             "pbkdf2-sha256$1000$01020304$" + std::string(64, 'G'),
         }) {
        EXPECT_FALSE(os::IsPasswordHash(bad)) << bad;
        EXPECT_FALSE(os::PasswordMatches("x", bad)) << bad;
    }
}

}  // namespace
