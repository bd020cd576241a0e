// The Referer a download carries for the page its link stood on: the browsers' default policy.
#include <gtest/gtest.h>

#include "platform/Referrer.h"

namespace {

TEST(ReferrerFor, FollowsStrictOriginWhenCrossOrigin) {
    struct Case {
        const char* page;
        const char* target;
        const char* referrer;
    };
    const Case cases[] = {
        {"http://site.example/dir/page.html?q=1#top", "http://site.example/f.zip",
         "http://site.example/dir/page.html?q=1"},
        {"http://user:secret@site.example/p", "http://site.example/f.zip", "http://site.example/p"},
        {"http://site.example:8080/dir/", "http://site.example:8080/f.zip",
         "http://site.example:8080/dir/"},
        {"http://site.example/dir/", "http://site.example:8080/f.zip", "http://site.example/"},
        {"http://site.example/dir/", "http://other.example/f.zip", "http://site.example/"},
        {"http://site.example/dir/", "https://site.example/f.zip", "http://site.example/"},
        {"https://site.example/dir/", "https://site.example/f.zip", "https://site.example/dir/"},
        {"https://site.example/dir/", "http://site.example/f.zip", ""},
        {"http://site.example/dir/", "ftp://site.example/f.zip", ""},
        {"ftp://site.example/dir/", "http://site.example/f.zip", ""},
        {"", "http://site.example/f.zip", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gw::platform::ReferrerFor(c.page, c.target), c.referrer)
            << c.page << " -> " << c.target;
}

}  // namespace
