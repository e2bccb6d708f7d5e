/*
 * Builds and checks the dollar-separated stored form: HashPassword draws a random salt, derives
 * the hash with PBKDF2 and writes iterations, salt and hash as text; PasswordMatches parses a
 * stored form, derives again from the typed text with its salt and iteration count, and compares
 * the two hashes. Parse is the single gate for stored forms, so IsPasswordHash and PasswordMatches
 * accept exactly the same texts.
 */
#include "platform/os/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <optional>
#include <stdexcept>

namespace os {
namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
// Bounds on a stored form's iteration count: enough to mean something, small enough that a
// damaged or hostile settings file cannot stall the program.
constexpr std::uint32_t kMinIterations = 1000;
constexpr std::uint32_t kMaxIterations = 10000000;

// Two lowercase digits per byte, high nibble first: byte 0x3C becomes "3c".
std::string Hex(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

// Only lowercase digits count, matching what Hex writes; "3C" fails to parse.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Odd lengths and the empty text are refused, so a parsed stored form always carries a non-empty
// salt.
std::optional<std::vector<std::uint8_t>> FromHex(std::string_view text) {
    if (text.empty() || text.size() % 2 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return bytes;
}

std::vector<std::uint8_t> Derive(std::string_view password, const std::vector<std::uint8_t>& salt,
                                 std::uint32_t iterations) {
    std::vector<std::uint8_t> hash(kHashBytes);
    // Any result but 1 from OpenSSL becomes an exception rather than a zeroed or partial hash.
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha256(),
                          static_cast<int>(hash.size()), hash.data()) != 1) {
        throw std::runtime_error("The password hash could not be computed");
    }
    return hash;
}

struct StoredForm {
    std::uint32_t iterations = 0;
    std::vector<std::uint8_t> salt;
    std::vector<std::uint8_t> hash;
};

std::optional<StoredForm> Parse(std::string_view stored) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = stored.find('$', start);
        // Splitting at every '$' means a fifth '$' anywhere gives five fields and the form is
        // refused.
        fields.push_back(stored.substr(start, end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    if (fields.size() != 4 || fields[0] != kScheme)
        return std::nullopt;
    StoredForm form;
    // from_chars must consume the whole field: "100000x", "-5" or an empty count fail, as do
    // counts outside the bounds.
    const auto [end, error] =
        std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), form.iterations);
    if (error != std::errc() || end != fields[1].data() + fields[1].size() ||
        form.iterations < kMinIterations || form.iterations > kMaxIterations) {
        return std::nullopt;
    }
    auto salt = FromHex(fields[2]);
    auto hash = FromHex(fields[3]);
    // The salt may be any even length, but the hash must be exactly 32 bytes, the length compared
    // below.
    if (!salt || !hash || hash->size() != kHashBytes)
        return std::nullopt;
    form.salt = std::move(*salt);
    form.hash = std::move(*hash);
    return form;
}

}  // namespace

std::string HashPassword(std::string_view password) {
    std::vector<std::uint8_t> salt(kSaltBytes);
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) {
        throw std::runtime_error("No random salt for the password hash");
    }
    // Uses the default iteration count from the header.
    return HashPassword(password, salt);
}

std::string HashPassword(std::string_view password, const std::vector<std::uint8_t>& salt,
                         std::uint32_t iterations) {
    return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + Hex(salt) + "$" +
           Hex(Derive(password, salt, iterations));
}

bool PasswordMatches(std::string_view typed, std::string_view stored) {
    const auto form = Parse(stored);
    if (!form)
        return false;
    const auto hash = Derive(typed, form->salt, form->iterations);
    // Both sides are kHashBytes long: Derive always returns that size and Parse refuses other
    // stored lengths.
    return CRYPTO_memcmp(hash.data(), form->hash.data(), kHashBytes) == 0;
}

bool IsPasswordHash(std::string_view stored) {
    return Parse(stored).has_value();
}

}  // namespace os
