#pragma once
// The styles of the plain-text formats: plain text (also the start of a Palm
// document) and SYLK spreadsheet text, and the page section with its
// header and footer include files.

struct ExportJob;
struct TRVStyle;

// A new plain-text style (the caller's, trvStyleFree) with the job's page
// texts set (a line of hyphens before a page and "PAGE END" after it, none
// for a file per page). Null with the error set.
TRVStyle* createTextStyle(ExportJob* job);

// A new SYLK style: a spreadsheet whose tables stack below each other, the
// page texts advancing the row counter. Null with the error set.
TRVStyle* createSylkStyle(ExportJob* job);

// Section 1 (page) from the job's page texts; for the HTML types with the
// header and footer include files around them. 0 or the style's error.
int setPageSections(ExportJob* job, TRVStyle* style);

// "\n[INCLUDE '<path>']" (`before` set) or "[INCLUDE '<path>']\n", line
// feeds as CR LF: a new text (the caller's); null for a null path, or with
// error 4.
char* makeIncludeMacro(const char* path, int before);

// A new text (the caller's) with every line feed written as CR LF; null with
// error 4 "mapCRNew allocation".
char* mapCRNew(const char* text);

// A form field's value written where its widget stands, followed by
// `lineEnd`: text fields and the chosen entry of choice fields (buttons and
// boxes show their state by their drawing, which holds no text). 0 or the
// style's error.
int setFieldValueSections(TRVStyle* style, const char* lineEnd);
