#pragma once
// Salted password hashes for the passwords the programs keep as settings. A password is never
// stored or compared in the clear: the stored form is PBKDF2-HMAC-SHA256 (OpenSSL's libcrypto)
// over a random salt, written as one text
//
//     pbkdf2-sha256$<iterations>$<salt, hex>$<hash, hex>
//
// and a typed text is checked by hashing it with the stored salt and comparing the two hashes in
// constant time. Neither function logs or keeps the password.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace os {

inline constexpr std::uint32_t kPasswordHashIterations = 100000;

// The stored form of `password` with a fresh random salt. Throws std::runtime_error when the
// random source fails.
std::string HashPassword(std::string_view password);
// The stored form with the given salt and iteration count (for fixed defaults and tests).
std::string HashPassword(std::string_view password, const std::vector<std::uint8_t>& salt,
                         std::uint32_t iterations = kPasswordHashIterations);

// True when `typed` is the password whose stored form is `stored`. A stored form that is not
// well formed matches nothing.
bool PasswordMatches(std::string_view typed, std::string_view stored);

// True when `stored` is a well-formed stored form.
bool IsPasswordHash(std::string_view stored);

}  // namespace os
