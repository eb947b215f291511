/* Checks the small iconv (iconv.c) against the host's glibc iconv: every pair
 * of the four encodings over a table of texts and broken byte strings must
 * give the same result, errno, output bytes and bytes consumed. Built and
 * run on the host by scripts/windows-sdk.sh before libUEMF is cross-built. */
#include <errno.h>
#include <iconv.h>
#include <stdio.h>
#include <string.h>

/* The shim, declared apart: its iconv_t is not glibc's. */
void* fundo_iconv_open(const char* tocode, const char* fromcode);
size_t fundo_iconv(void* cd, char** inbuf, size_t* inbytesleft, char** outbuf, size_t* outbytesleft);
int fundo_iconv_close(void* cd);

static const char* const kEncodings[] = {"UTF-8", "UTF-16LE", "UTF-32LE", "LATIN1"};
enum { kCount = sizeof kEncodings / sizeof kEncodings[0] };

struct Result {
    size_t status;
    int error;
    size_t consumed;
    size_t made;
    char out[256];
};

static void Run(int shim, const char* to, const char* from, const char* in, size_t n, size_t room, struct Result* r) {
    memset(r, 0, sizeof *r);
    char* src = (char*)in;
    char* dst = r->out;
    size_t left = n, space = room;
    errno = 0;
    if (shim) {
        void* cd = fundo_iconv_open(to, from);
        r->status = fundo_iconv(cd, &src, &left, &dst, &space);
        r->error = r->status == (size_t)-1 ? errno : 0;
        fundo_iconv_close(cd);
    } else {
        iconv_t cd = iconv_open(to, from);
        r->status = iconv(cd, &src, &left, &dst, &space);
        r->error = r->status == (size_t)-1 ? errno : 0;
        iconv_close(cd);
    }
    r->consumed = n - left;
    r->made = room - space;
}

static int failures = 0, cases = 0;

static void Compare(const char* to, const char* from, const char* in, size_t n, size_t room) {
    /* glibc copies a text to its own encoding unchecked; libUEMF never asks for that. */
    if (strcmp(to, from) == 0) return;
    struct Result mine, glibc;
    Run(1, to, from, in, n, room, &mine);
    Run(0, to, from, in, n, room, &glibc);
    ++cases;
    if (mine.status != glibc.status || mine.error != glibc.error || mine.consumed != glibc.consumed ||
        mine.made != glibc.made || memcmp(mine.out, glibc.out, mine.made) != 0) {
        ++failures;
        for (size_t i = 0; i < n; ++i) fprintf(stderr, "%02x", (unsigned char)in[i]);
        fprintf(stderr, " %s -> %s (%zu bytes, room %zu): ours %zu/%d/%zu/%zu, glibc %zu/%d/%zu/%zu\n", from, to, n,
                room, mine.status, mine.error, mine.consumed, mine.made, glibc.status, glibc.error, glibc.consumed,
                glibc.made);
    }
}

int main(void) {
    /* UTF-8 texts: plain, Vietnamese (precomposed and combining), Latin-1 only, astral. */
    static const char* const texts[] = {"", "abc", "M\xc3\xb3ng \xc4\x91\xc6\xa1n M1.FDO",
                                        "Ti\xe1\xba\xbfng Vi\xe1\xbb\x87t \xe1\xba\xa9 \xe1\xbb\xaf",
                                        "a\xcc\x81", "caf\xc3\xa9 \xc3\xbf", "\xf0\x9d\x84\x9e x \xf4\x8f\xbf\xbf",
                                        "\xef\xbf\xbf\xee\x80\x80"};
    for (size_t t = 0; t < sizeof texts / sizeof texts[0]; ++t) {
        for (int f = 0; f < kCount; ++f) {
            /* The text in the source encoding, where it can be written in it. */
            struct Result source;
            Run(0, kEncodings[f], "UTF-8", texts[t], strlen(texts[t]) + 1, sizeof source.out, &source);
            if (source.status == (size_t)-1) continue;
            for (int to = 0; to < kCount; ++to) {
                Compare(kEncodings[to], kEncodings[f], source.out, source.made, 256);
                /* A full output, and one cut mid-character; a truncated input. */
                Compare(kEncodings[to], kEncodings[f], source.out, source.made, source.made / 2);
                if (source.made > 1) Compare(kEncodings[to], kEncodings[f], source.out, source.made - 1, 256);
            }
        }
    }
    /* Broken input of each encoding: bad lead and continuation bytes, overlong and surrogate UTF-8,
     * lone surrogates in UTF-16, beyond U+10FFFF and surrogates in UTF-32. */
    static const struct {
        const char* from;
        const char* bytes;
        size_t n;
    } broken[] = {
        {"UTF-8", "a\x80", 2},         {"UTF-8", "\xc3(", 2},         {"UTF-8", "\xc0\x80", 2},
        {"UTF-8", "\xed\xa0\x80", 3},  {"UTF-8", "\xf4\x90\x80\x80", 4}, {"UTF-8", "\xf8\x88\x80\x80\x80", 5},
        {"UTF-8", "\xe0\x9f\xbf", 3},  {"UTF-8", "\xff", 1},          {"UTF-16LE", "\x00\xdc", 2},
        {"UTF-16LE", "\x00\xd8" "a\x00", 4}, {"UTF-32LE", "\x00\x00\x11\x00", 4},
        {"UTF-32LE", "\x00\xd8\x00\x00", 4},
    };
    for (size_t b = 0; b < sizeof broken / sizeof broken[0]; ++b) {
        for (int to = 0; to < kCount; ++to) Compare(kEncodings[to], broken[b].from, broken[b].bytes, broken[b].n, 256);
    }
    /* "//TRANSLIT": what Latin-1 cannot hold becomes '?', the rest converts as without it. */
    {
        static const char text[] = "caf\xc3\xa9 \xc4\x91\xf0\x9d\x84\x9e!";
        static const char wanted[] = "caf\xe9 ?" "?!";
        struct Result r;
        memset(&r, 0, sizeof r);
        char* src = (char*)text;
        char* dst = r.out;
        size_t left = sizeof text - 1, space = sizeof r.out;
        void* cd = fundo_iconv_open("LATIN1//TRANSLIT", "UTF-8");
        r.status = fundo_iconv(cd, &src, &left, &dst, &space);
        fundo_iconv_close(cd);
        ++cases;
        if (r.status != 2 || left != 0 || sizeof r.out - space != sizeof wanted - 1 ||
            memcmp(r.out, wanted, sizeof wanted - 1) != 0) {
            ++failures;
            fprintf(stderr, "LATIN1//TRANSLIT: status %zu, %zu bytes\n", r.status, sizeof r.out - space);
        }
    }
    if (failures != 0) {
        fprintf(stderr, "iconv: %d of %d conversions differ from glibc's\n", failures, cases);
        return 1;
    }
    printf("iconv: %d conversions equal to glibc's\n", cases);
    return 0;
}
