#include "core/db/server_address.h"

#include <gtest/gtest.h>

// What the command line and the tests write for a server, and what is not
// one: a file path stays a file, a half address is refused.
TEST(ServerAddress, ReadsTheAddressAndRefusesAHalfOne)
{
    struct Case {
        const char *location;
        bool server;
        bool valid;
        const char *user, *host;
        int port;
        const char *database;
    };
    const Case cases[] = {
        {"postgres://salon@server/tavrenix", true, true, "salon", "server", 5432, "tavrenix"},
        {"postgres://salon@127.0.0.1:54329/salon_1", true, true, "salon", "127.0.0.1", 54329, "salon_1"},
        {"postgresql://a@h:1/d", true, true, "a", "h", 1, "d"},
        {"postgres://server/tavrenix", true, false},
        {"postgres://salon@server/", true, false},
        {"postgres://salon@server/a/b", true, false},
        {"/home/salon/Tavrenix.db", false, false},
        {"postgres.db", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.location);
        EXPECT_EQ(ServerAddress::isServer(c.location), c.server);
        const auto address = ServerAddress::parse(c.location);
        ASSERT_EQ(address.has_value(), c.valid);
        if (!c.valid)
            continue;
        EXPECT_EQ(address->user, c.user);
        EXPECT_EQ(address->host, c.host);
        EXPECT_EQ(address->port, c.port);
        EXPECT_EQ(address->database, c.database);
        EXPECT_EQ(ServerAddress::parse(address->location())->database, c.database);
    }
}

// A password given for one connection never comes back in the location the
// program shows or keeps.
TEST(ServerAddress, TheShownLocationHasNoPassword)
{
    const auto address = ServerAddress::parse("postgres://salon:s3cret@server:5433/tavrenix");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->password, "s3cret");
    EXPECT_FALSE(address->location().contains("s3cret"));
    EXPECT_EQ(ServerAddress::parse(address->locationWithPassword())->password, "s3cret");
}
