// I numeri degli argomenti di primi: ogni modo ammesso con il suo valore,
// ogni rifiuto, e i bordi dei 64 bit in ciascun modo.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "primi_numeri.h"

// Calls the parser directly, with no process or folder, and checks the whole optional result, so
// one table covers both the accepted forms and the refusals.
TEST(PrimiNumeri, ModiEValori) {
    struct Caso {
        // A std::string and not a C string, because one case holds a NUL byte after the 1: cut at
        // the NUL it would read as a plain 1, which is accepted.
        std::string testo;
        // Zero is a valid result ("0", "0^5"), so a refusal needs its own state.
        std::optional<uint64_t> valore;  // nulla: rifiutato
    };
    // Border cases come in pairs around 18446744073709551615: 1844674407370955161e1 gives ...610
    // and fits, 1844674407370955162e1 would give ...620 and is refused. A large exponent alone is
    // no reason to refuse: 0e99999999999999 is 0 and 1^18446744073709551615 is 1.
    const std::vector<Caso> casi = {
        {"0", 0},
        {"7", 7},
        {"007", 7},
        {"1000000", 1000000},
        {"1_000_000", 1000000},
        {"1_0_0", 100},
        {"1e12", 1000000000000},
        {"1E12", 1000000000000},
        {"25e11", 2500000000000},
        {"0e0", 0},
        {"0e99999999999999", 0},
        {"7e0", 7},
        {"1_000e1_0", 10000000000000},
        {"10^12", 1000000000000},
        {"2^40", 1099511627776},
        {"2^0", 1},
        {"0^0", 1},
        {"0^5", 0},
        {"1^18446744073709551615", 1},
        {"214748364799999999", 214748364799999999},
        // I bordi dei 64 bit, in ogni modo.
        {"18446744073709551615", UINT64_MAX},
        {"18_446_744_073_709_551_615", UINT64_MAX},
        {"18446744073709551616", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"2^63", uint64_t(1) << 63},
        {"2^64", std::nullopt},
        {"4294967296^2", std::nullopt},
        {"4294967295^2", 18446744065119617025u},
        {"1e19", 10000000000000000000u},
        {"1e20", std::nullopt},
        {"18e18", 18000000000000000000u},
        {"19e18", std::nullopt},
        {"1844674407370955161e1", 18446744073709551610u},
        {"1844674407370955162e1", std::nullopt},
        {"1e18446744073709551616", std::nullopt},
        // I rifiuti.
        {"", std::nullopt},
        {"1.5e3", std::nullopt},
        {"1.0", std::nullopt},
        {"+5", std::nullopt},
        {"-5", std::nullopt},
        {"1e-3", std::nullopt},
        {"1e+3", std::nullopt},
        {"_1", std::nullopt},
        {"1_", std::nullopt},
        {"1__0", std::nullopt},
        {"1_e3", std::nullopt},
        {"1e_3", std::nullopt},
        {"e3", std::nullopt},
        {"1e", std::nullopt},
        {"^2", std::nullopt},
        {"2^", std::nullopt},
        {"1e2e3", std::nullopt},
        {"2^3^2", std::nullopt},
        {"1e2^3", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"0x10", std::nullopt},
        {"1k", std::nullopt},
        {std::string("1\0", 2), std::nullopt},
        {"١", std::nullopt},
    };
    for (const Caso& c : casi) {
        // The quotes make the empty text and the spaces in " 1" and "1 " visible in a failure.
        SCOPED_TRACE("\"" + c.testo + "\"");
        // Two empty optionals compare equal and an empty one never equals a number, so a wrong
        // refusal fails just like a wrong value.
        EXPECT_EQ(primi::LeggiNumero(c.testo), c.valore);
    }
}
