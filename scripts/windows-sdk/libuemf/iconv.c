/* See iconv.h. One code point at a time: decoded from the source encoding,
 * checked, encoded into the target; the buffers advance only over whole
 * characters, as iconv(3) says. */
#include "iconv.h"

#include <errno.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

/* Conversion pivots on a 32-bit code point, so the four encodings need one Decode case and one
   Encode case each instead of a routine per pair. fundo_iconv_open turns two names into a
   heap-allocated descriptor, fundo_iconv reads it for every character, and fundo_iconv_close frees
   it. The descriptor holds only the choices made at opening and conversion never writes to it, so
   a later call resumes purely from the caller's pointers and counts. kUnknown marks an
   unrecognised name, and no opened descriptor carries it. */
enum Encoding { kUtf8, kUtf16le, kUtf32le, kLatin1, kUnknown };

struct fundo_iconv_state {
    enum Encoding from;
    enum Encoding to;
    int translit; /* "//TRANSLIT" on the target: '?' for what it cannot hold */
};

/* The match is exact and case-sensitive: "utf-8" or a plain "UTF-16" gives kUnknown, which makes
   opening fail with EINVAL. */
static enum Encoding EncodingNamed(const char* name) {
    if (strcmp(name, "UTF-8") == 0) return kUtf8;
    if (strcmp(name, "UTF-16LE") == 0) return kUtf16le;
    if (strcmp(name, "UTF-32LE") == 0) return kUtf32le;
    if (strcmp(name, "LATIN1") == 0 || strcmp(name, "ISO-8859-1") == 0) return kLatin1;
    return kUnknown;
}

iconv_t fundo_iconv_open(const char* tocode, const char* fromcode) {
    static const char kTranslit[] = "//TRANSLIT";
    char target[32];
    const size_t length = strlen(tocode), suffix = sizeof kTranslit - 1;
    /* The first test demands a name before the suffix, the second leaves room for the terminator.
       "LATIN1//TRANSLIT" has 16 characters, 10 of them suffix, so 6 are copied and target[6] ends
       the string. A name too long for the buffer keeps its suffix and is then unknown. */
    const int translit = length > suffix && length - suffix < sizeof target &&
                         strcmp(tocode + length - suffix, kTranslit) == 0;
    if (translit) {
        memcpy(target, tocode, length - suffix);
        target[length - suffix] = '\0';
        tocode = target;
    }
    const enum Encoding to = EncodingNamed(tocode);
    const enum Encoding from = EncodingNamed(fromcode);
    if (to == kUnknown || from == kUnknown) {
        errno = EINVAL;
        return (iconv_t)-1;
    }
    iconv_t cd = (iconv_t)malloc(sizeof(struct fundo_iconv_state));
    if (!cd) {
        errno = ENOMEM;
        return (iconv_t)-1;
    }
    cd->from = from;
    cd->to = to;
    cd->translit = translit;
    return cd;
}

/* Takes a descriptor from a successful open, or NULL. The -1 that marks a failed open is no heap
   pointer and must not reach free. */
int fundo_iconv_close(iconv_t cd) {
    free(cd);
    return 0;
}

static int IsScalar(uint32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

/* Decodes one character: its byte count, 0 for a truncated one, -1 for an invalid one. */
static int Decode(enum Encoding e, const unsigned char* s, size_t n, uint32_t* c) {
    switch (e) {
        /* Reads s[0] without looking at n: callers must pass at least one byte, as the loop in
           fundo_iconv does. */
        case kLatin1:
            *c = s[0];
            return 1;
        case kUtf32le:
            if (n < 4) return 0;
            *c = (uint32_t)s[0] | (uint32_t)s[1] << 8 | (uint32_t)s[2] << 16 | (uint32_t)s[3] << 24;
            return IsScalar(*c) ? 4 : -1;
        case kUtf16le: {
            if (n < 2) return 0;
            const uint32_t u = (uint32_t)s[0] | (uint32_t)s[1] << 8;
            if (u >= 0xDC00 && u <= 0xDFFF) return -1;
            if (u < 0xD800 || u > 0xDBFF) {
                *c = u;
                return 2;
            }
            /* A high surrogate alone may still be completed by later input, so it counts as
               truncated, not invalid. */
            if (n < 4) return 0;
            const uint32_t low = (uint32_t)s[2] | (uint32_t)s[3] << 8;
            /* Bytes 34 D8 1E DD give u = 0xD834 and low = 0xDD1E, hence 0x10000 + 0xD000 + 0x11E =
               0x1D11E. */
            if (low < 0xDC00 || low > 0xDFFF) return -1;
            *c = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
            return 4;
        }
        case kUtf8: {
            const unsigned char b = s[0];
            int len;
            uint32_t min;
            if (b < 0x80) {
                *c = b;
                return 1;
            } else if (b >= 0xC2 && b <= 0xDF) {
                len = 2, min = 0x80, *c = b & 0x1F;
            } else if (b >= 0xE0 && b <= 0xEF) {
                len = 3, min = 0x800, *c = b & 0x0F;
            } else if (b >= 0xF0 && b <= 0xF4) {
                len = 4, min = 0x10000, *c = b & 0x07;
            } else {
                /* Stray continuation bytes, 0xC0 and 0xC1 (overlong forms only), and leads from
                   0xF5 up (beyond U+10FFFF) end here. */
                return -1;
            }
            for (int i = 1; i < len; ++i) {
                /* Checked byte by byte, so a wrong byte already present is reported as invalid
                   even when the sequence is also short. */
                if ((size_t)i >= n) return 0;
                if ((s[i] & 0xC0) != 0x80) return -1;
                *c = *c << 6 | (s[i] & 0x3F);
            }
            /* The minimum catches overlong forms: E0 9F BF decodes to 0x7FF, below 0x800. ED A0 80
               passes it but is the surrogate 0xD800. */
            return (*c >= min && IsScalar(*c)) ? len : -1;
        }
        case kUnknown:
            break;
    }
    return -1;
}

/* Encodes one character into out (room for 4 bytes): its byte count, -1 if the target cannot hold it. */
static int Encode(enum Encoding e, uint32_t c, unsigned char* out) {
    switch (e) {
        case kLatin1:
            if (c > 0xFF) return -1;
            out[0] = (unsigned char)c;
            return 1;
        case kUtf32le:
            for (int i = 0; i < 4; ++i) out[i] = (unsigned char)(c >> (8 * i));
            return 4;
        case kUtf16le:
            if (c < 0x10000) {
                out[0] = (unsigned char)c, out[1] = (unsigned char)(c >> 8);
                return 2;
            } else {
                /* The inverse of the pairing in Decode: 0x1D11E leaves 0xD11E, giving 0xD834 and
                   0xDD1E. */
                const uint32_t high = 0xD800 + ((c - 0x10000) >> 10), low = 0xDC00 + ((c - 0x10000) & 0x3FF);
                out[0] = (unsigned char)high, out[1] = (unsigned char)(high >> 8);
                out[2] = (unsigned char)low, out[3] = (unsigned char)(low >> 8);
                return 4;
            }
        case kUtf8:
            if (c < 0x80) {
                out[0] = (unsigned char)c;
                return 1;
            } else if (c < 0x800) {
                out[0] = (unsigned char)(0xC0 | c >> 6), out[1] = (unsigned char)(0x80 | (c & 0x3F));
                return 2;
            } else if (c < 0x10000) {
                out[0] = (unsigned char)(0xE0 | c >> 12), out[1] = (unsigned char)(0x80 | ((c >> 6) & 0x3F));
                out[2] = (unsigned char)(0x80 | (c & 0x3F));
                return 3;
            } else {
                out[0] = (unsigned char)(0xF0 | c >> 18), out[1] = (unsigned char)(0x80 | ((c >> 12) & 0x3F));
                out[2] = (unsigned char)(0x80 | ((c >> 6) & 0x3F)), out[3] = (unsigned char)(0x80 | (c & 0x3F));
                return 4;
            }
        case kUnknown:
            break;
    }
    return -1;
}

size_t fundo_iconv(iconv_t cd, char** inbuf, size_t* inbytesleft, char** outbuf, size_t* outbytesleft) {
    if (cd == NULL || cd == (iconv_t)-1) {
        errno = EBADF;
        return (size_t)-1;
    }
    /* No shift state in these encodings: resetting it does nothing. */
    if (inbuf == NULL || *inbuf == NULL) return 0;
    size_t replaced = 0;
    while (*inbytesleft > 0) {
        uint32_t c = 0;
        const int used = Decode(cd->from, (const unsigned char*)*inbuf, *inbytesleft, &c);
        if (used <= 0) {
            errno = used == 0 ? EINVAL : EILSEQ;
            return (size_t)-1;
        }
        /* Encoding goes to a local buffer first, so the size is known before the output is touched
           and E2BIG leaves the character unread for the next call. */
        unsigned char bytes[4];
        int made = Encode(cd->to, c, bytes);
        if (made < 0 && cd->translit) {
            made = Encode(cd->to, '?', bytes);
            ++replaced;
        }
        if (made < 0) {
            errno = EILSEQ;
            return (size_t)-1;
        }
        if ((size_t)made > *outbytesleft) {
            errno = E2BIG;
            return (size_t)-1;
        }
        memcpy(*outbuf, bytes, (size_t)made);
        *outbuf += made, *outbytesleft -= (size_t)made;
        *inbuf += used, *inbytesleft -= (size_t)used;
    }
    /* Counts characters, not bytes: a four-byte UTF-8 character replaced by one '?' adds 1. */
    return replaced;
}
