// The stored form of a password (the registry store's level passwords, Flash's expert code), read
// by os::IsPasswordHash and os::PasswordMatches, against a reading written here from the form's
// layout:
//
//     pbkdf2-sha256$<iterations>$<salt, hex>$<hash, hex>
//
// four fields between '$'; the scheme as it stands; the iteration count decimal digits alone, from
// 1000 to 10000000; the salt one byte or more and the hash the 32 bytes of SHA-256, each two
// lower-case hexadecimal digits a byte, as the form writes them. The hash is PBKDF2 with
// HMAC-SHA256 (RFC 8018), worked out here from the HMAC:
// - a text is a stored form exactly when the layout allows it;
// - a typed text matches a stored form exactly when its PBKDF2 over the form's salt and count is
//   the form's hash; the form with that hash put in matches it, and no other text does;
// - a form the layout refuses matches nothing;
// - a form written (HashPassword) is the layout's text of the count, the salt and the hash.
//
// The input: the typed text up to the first LF, then the stored form. A derivation is worked out
// only for counts up to 4096, so that a campaign runs many inputs a second.

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/PasswordHash.h"
#include "tests/fuzz/FuzzHarness.h"

namespace {

constexpr std::uint64_t kFewestIterations = 1000;
constexpr std::uint64_t kMostIterations = 10000000;
constexpr std::uint64_t kMostDerived = 4096;
constexpr std::size_t kHashBytes = 32;

using Bytes = std::vector<std::uint8_t>;

struct Form {
    std::uint64_t iterations = 0;
    Bytes salt;
    Bytes hash;
};

std::optional<Bytes> LowerHex(std::string_view text) {
    if (text.size() % 2 != 0)
        return std::nullopt;
    Bytes bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int byte = 0;
        for (const char c : text.substr(i, 2)) {
            if (c >= '0' && c <= '9')
                byte = byte * 16 + (c - '0');
            else if (c >= 'a' && c <= 'f')
                byte = byte * 16 + (c - 'a' + 10);
            else
                return std::nullopt;
        }
        bytes.push_back(static_cast<std::uint8_t>(byte));
    }
    return bytes;
}

std::string HexText(const Bytes& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

std::vector<std::string_view> Fields(std::string_view text) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t end = text.find('$');
        fields.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            return fields;
        text.remove_prefix(end + 1);
    }
}

std::optional<Form> Read(std::string_view stored) {
    const std::vector<std::string_view> fields = Fields(stored);
    if (fields.size() != 4 || fields[0] != "pbkdf2-sha256" || fields[1].empty())
        return std::nullopt;
    Form form;
    for (const char c : fields[1]) {
        if (c < '0' || c > '9')
            return std::nullopt;
        form.iterations = std::min(form.iterations * 10 + static_cast<std::uint64_t>(c - '0'),
                                   kMostIterations + 1);
    }
    if (form.iterations < kFewestIterations || form.iterations > kMostIterations)
        return std::nullopt;
    const std::optional<Bytes> salt = LowerHex(fields[2]);
    const std::optional<Bytes> hash = LowerHex(fields[3]);
    if (!salt || salt->empty() || !hash || hash->size() != kHashBytes)
        return std::nullopt;
    form.salt = *salt;
    form.hash = *hash;
    return form;
}

Bytes Hmac(std::string_view key, const Bytes& message) {
    Bytes mac(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), message.data(), message.size(),
         mac.data(), &size);
    mac.resize(size);
    return mac;
}

// PBKDF2's first block, which is the whole of a 32-byte key: U1 = HMAC(P, S || 00 00 00 01),
// Ui = HMAC(P, Ui-1), the key the exclusive or of U1 to Uc.
Bytes Derived(std::string_view password, const Bytes& salt, std::uint64_t iterations) {
    Bytes block = salt;
    block.insert(block.end(), {0, 0, 0, 1});
    Bytes u = Hmac(password, block);
    Bytes key = u;
    for (std::uint64_t i = 1; i < iterations; ++i) {
        u = Hmac(password, u);
        for (std::size_t k = 0; k < key.size(); ++k)
            key[k] ^= u[k];
    }
    return key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const std::string typed(input.Part('\n'));
    const std::string stored(input.Rest());
    const std::optional<Form> form = Read(stored);
    FUZZ_CHECK(os::IsPasswordHash(stored) == form.has_value(),
               form ? "a stored form the layout allows is refused: " + stored
                    : "a stored form the layout refuses is taken: " + stored);
    if (!form || form->iterations > kMostDerived) {
        FUZZ_CHECK(form || !os::PasswordMatches(typed, stored),
                   "a stored form the layout refuses matches a text: " + stored);
        return 0;
    }
    const Bytes derived = Derived(typed, form->salt, form->iterations);
    FUZZ_CHECK(os::PasswordMatches(typed, stored) == (derived == form->hash),
               "the typed text \"" + typed + "\" " +
                   (derived == form->hash ? "does not match" : "matches") + " the stored form " +
                   stored);
    // The same form with the typed text's hash: it matches that text and no other.
    const std::string ofTyped = stored.substr(0, stored.rfind('$') + 1) + HexText(derived);
    FUZZ_CHECK(os::PasswordMatches(typed, ofTyped),
               "the typed text \"" + typed + "\" does not match its own form " + ofTyped);
    std::string other = typed;
    if (other.empty())
        other = "x";
    else
        other.back() = static_cast<char>(other.back() ^ 1);
    FUZZ_CHECK(!os::PasswordMatches(other, ofTyped),
               "the text \"" + other + "\" matches the form of \"" + typed + "\": " + ofTyped);
    const std::string written =
        os::HashPassword(typed, form->salt, static_cast<std::uint32_t>(form->iterations));
    FUZZ_CHECK(written == "pbkdf2-sha256$" + std::to_string(form->iterations) + "$" +
                              HexText(form->salt) + "$" + HexText(derived),
               "the form written for \"" + typed + "\" is " + written);
    return 0;
}
