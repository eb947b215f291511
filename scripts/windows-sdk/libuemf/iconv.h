/* A small iconv for libUEMF on Windows, where mingw has none: the
 * conversions uemf_utf.c opens, between UTF-8, UTF-16LE, UTF-32LE and
 * LATIN1, strict as glibc's (an invalid or unrepresentable character stops
 * the conversion with EILSEQ, a truncated one with EINVAL, a full output
 * with E2BIG). "LATIN1//TRANSLIT" writes '?' for a character Latin-1 has
 * not (glibc may pick a look-alike letter; libUEMF uses it only for 8-bit
 * text records, which our EMF writer never makes). The names are our own so that nothing clashes with a real
 * iconv should one be linked too. */
#ifndef FUNDO_UEMF_ICONV_H
#define FUNDO_UEMF_ICONV_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct fundo_iconv_state* iconv_t;

iconv_t fundo_iconv_open(const char* tocode, const char* fromcode);
size_t fundo_iconv(iconv_t cd, char** inbuf, size_t* inbytesleft, char** outbuf, size_t* outbytesleft);
int fundo_iconv_close(iconv_t cd);

#define iconv_open fundo_iconv_open
#define iconv fundo_iconv
#define iconv_close fundo_iconv_close

#ifdef __cplusplus
}
#endif

#endif
