#pragma once
// The RTF export style: the document head (font and colour tables, style
// sheet, information group), paragraphs, tables and pictures, and in
// layout mode frames placed by position. Pictures go out as markers naming
// their files, which the picture merge (rtf_pictures.h) replaces by the
// pictures' bytes once the text is complete.
struct ExportJob;
struct OutputMap;
struct TRVStyle;

// The bytes around a picture's file name in the text before the merge.
inline constexpr char kRtfPictureStart[] = "\x2A\x24\xA3\x21\x21\xA3";
inline constexpr char kRtfPictureEnd[] = "\xA3\x21\x21\xA3\x24\x2A";

// A new RTF style (the caller's), its layout form chosen by the job, the
// job's page and article texts set. Null with the error set.
TRVStyle* createRtfStyle(ExportJob* job);

// The RTF output map: the control characters `\`, `{` and `}` escaped and
// every code from 128 to 255 written as "\uc1\u<code>\'<hex>". Null with
// the error set.
OutputMap* createRtfOutputMap(const ExportJob* job);

// Whether the job's encodings row is a Mac one (its display name holds
// "(MAC)", case ignored).
bool isMacEncoding(const ExportJob* job);
