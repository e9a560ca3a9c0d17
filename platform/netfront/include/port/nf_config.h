// Porting interface, implemented by the platform port: the browser's configuration store: the key
// and value lines of netfront.ini, read once at browser start-up into a fixed table and looked up
// by key, each caller giving its own default.
//
// The table holds 60 entries of a key of at most 31 and a value of at most 127 characters. It is
// zero at load and never cleared: a second reading writes its lines over the entries from the first
// on, and entries beyond them keep what an earlier reading left. Values returned by the lookups
// point into the table and stay valid for the life of the process; callers never change them.
#pragma once

#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  NF_CFG_ENTRIES = 60,
  NF_CFG_KEY_MAX = 31,
  NF_CFG_VALUE_MAX = 127,
  NF_CFG_LINE_MAX = 1023,  // a longer line is read as several
};

typedef struct NFCfgEntry {
  char key[NF_CFG_KEY_MAX + 1];
  char value[NF_CFG_VALUE_MAX + 1];
} NFCfgEntry;

// Reads netfront.ini from the preferences directory (NF_GetDirectory(4)). Returns 1 when the file
// was read, usable lines or not; -1, after the line "InitializeMarloNFCfg() file open fail" on
// standard output, when it could not be opened (the table is then left as it was).
int32_t InitializeMarloNFCfg(void);
// Returns 0. The table stays as it is.
int32_t FinalizeMarloNFCfg(void);

// The value of the first entry whose key equals `key` exactly, or null.
const char* getNFCfg(const char* key);
// The stored value text (possibly empty), or `default_value` when the key is absent.
const char* NF_IniStr(const char* key, const char* default_value);
// The stored value parsed as a decimal integer, or `default_value` when the key is absent. Leading
// white space and one sign are taken, then the digits up to the first other character; a value
// without digits gives 0, and one beyond 32 bits gives the nearest of INT32_MIN and INT32_MAX.
int32_t NF_IniInt(const char* key, int32_t default_value);

// Reads configuration lines from `file` into the table, as InitializeMarloNFCfg does once it has
// opened netfront.ini. Returns the number of entries stored.
int32_t NF_ReadConfigLines(FILE* file);

#ifdef __cplusplus
}  // extern "C"
#endif
