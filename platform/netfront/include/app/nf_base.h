// The kit's small building blocks that the application shares with it: kit strings, reference-
// counted fixed strings, lists of fixed-size records, and rectangle helpers.
//
// Every allocation made here is accounted against the kit heap's limit (see nf_app.h); a call
// that would pass the limit fails as "no memory" (-6 or a null result).
#pragma once

#include <stdint.h>

#include "platform/netfront/include/port/netfront_types.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  NF_OK = 0,
  NF_E_FAILED = -1,
  NF_E_NOTFOUND = -5,
  NF_E_NOMEMORY = -6,
};

// ---------------------------------------------------------------- kit strings
// A growable UTF-8 text owned by whoever made it. The bytes are reached by locking:
//
//   TString* s = String_NewCS("http://example.org/");
//   String_AppendCS(s, "index.html");
//   const char* text = String_Lock(s);   // NUL-terminated UTF-8
//   ...use text...
//   String_Unlock(s);
//   String_Delete(s);
typedef struct TString TString;

TString* String_New(void);                                      // empty; null: no memory
TString* String_NewCS(const char* text);                        // a copy; null text or no memory: null
TString* String_NewCSLength(const char* text, int32_t length);  // the first `length` bytes
TString* String_Copy(const TString* s);
void String_Delete(TString* s);                                 // null is ignored
int32_t String_AppendCS(TString* s, const char* text);          // NF_OK or NF_E_NOMEMORY
int32_t String_AppendCSLength(TString* s, const char* text, int32_t length);
int32_t String_AppendInt(TString* s, int32_t value);            // in decimal
int32_t String_Length(const TString* s);                        // bytes
// The text, NUL-terminated, valid until the string changes or is unlocked.
const char* String_Lock(TString* s);
void String_Unlock(TString* s);

// ---------------------------------------------------------------- fixed strings
// An immutable text with a use count; its characters follow the 16-byte header. The one who made
// it holds one use; TFixedString_Use(s, -1) drops a use and frees the string at zero.
typedef struct TFixedString {
  int32_t uses;
  int32_t length;  // bytes, without the terminating NUL that follows them
  int32_t reserved[2];
} TFixedString;

TFixedString* TFixedString_New(const char* text, int32_t length);  // null: no memory
void TFixedString_Use(TFixedString* s, int32_t delta);             // null is ignored
static inline const char* TFixedString_Chars(const TFixedString* s) {
  return (const char*)(s + 1);
}

// ---------------------------------------------------------------- addresses
// Makes the address a page wrote (`length` bytes of `text`, UTF-8, as in an href or a meta
// refresh; surrounding blanks and line breaks are dropped) absolute against `base`, into a new
// fixed string for the caller (*out, one use). A query part is written in the page's character
// set `charset` (IANA number) as servers expect of a page in it; 0 means UTF-8. *out is null when
// the text makes no address (it is empty, or cannot be read, or the base cannot). NF_OK;
// NF_E_NOMEMORY (*out null); NF_E_FAILED for a null text, base or out, or a negative length.
int32_t slim_www_make_html_url(const char* text, int32_t length, const TFixedString* base,
                               int32_t charset, TFixedString** out);

// The parts of an absolute address (RFC 3986; blanks and other characters pages write are taken
// as browsers take them), each a new string or null when the address has no such part. Released
// with TSlimURLParts_Finalize.
typedef struct TSlimURLParts {
  TString* scheme;  // lower case, without ":"
  TString* host;    // lower case
  int32_t port;     // as written, else -1
  TString* path;
} TSlimURLParts;
// NF_OK; NF_E_FAILED (parts all null) for a null text or one that is no absolute address;
// NF_E_NOMEMORY (parts all null).
int32_t slim_split_url_ss(const char* url, TSlimURLParts* parts);
void TSlimURLParts_Finalize(TSlimURLParts* parts);

// ---------------------------------------------------------------- lists
// A doubly linked list of records of one fixed size, each copied into a node of its own.
//
//   TSpecList queue;
//   TSpecList_Initialize(&queue, sizeof(Event));
//   TSpecList_InsertBefore(&queue, &event, NULL);      // append at the tail
//   TListNode* head = TSpecList_Head(&queue);
//   if (head) { Event e; TBag_GetSpec(head, &e); TList_Remove(&queue, head); }
//   TSpecList_Finalize(&queue);                        // frees every node left
typedef struct TListNode {
  struct TListNode* prev;
  struct TListNode* next;
} TListNode;

typedef struct TSpecList {
  TListNode* head;
  TListNode* tail;
  int32_t specSize;
  int32_t count;
} TSpecList;

int32_t TSpecList_Initialize(TSpecList* list, int32_t specSize);
void TSpecList_Finalize(TSpecList* list);
// Copies the record into a new node placed before `before`, or at the tail when it is null.
// NF_OK, or NF_E_NOMEMORY.
int32_t TSpecList_InsertBefore(TSpecList* list, const void* spec, TListNode* before);
TListNode* TSpecList_Head(const TSpecList* list);
TListNode* TSpecList_Next(const TSpecList* list, const TListNode* node);
// The node at `index` from the head, or, for a negative index, from the tail (-1 the last).
TListNode* TSpecList_At(const TSpecList* list, int32_t index);
int32_t TSpecList_Count(const TSpecList* list);
void TSpecList_Empty(TSpecList* list);
// The record kept in the node, in place; and a copy of it into `out`.
void* TBag_Spec(TListNode* node);
void TBag_GetSpec(const TListNode* node, void* out);
// Unlinks the node from the list and frees it.
void TList_Remove(TSpecList* list, TListNode* node);

// ---------------------------------------------------------------- rectangles
static inline int32_t TRect_IsEmpty(const TRect* r) { return r->width <= 0 || r->height <= 0; }
// The common part of a and b; empty (width and height 0) when they do not meet.
TRect TRect_Intersect(const TRect* a, const TRect* b);
int32_t TRect_Intersects(const TRect* a, const TRect* b);
// The smallest rectangle holding both; an empty one is ignored.
TRect TRect_Union(const TRect* a, const TRect* b);

#ifdef __cplusplus
}  // extern "C"
#endif
