#pragma once
// The pieces the HTML styles share: line ends, the charset and body tags,
// the title and META lines, and the picture file's name in a template.
#include <string>

struct ExportJob;

// `text` with every line feed written as CR LF.
std::string crlf(const std::string& text);

// The META tag declaring the charset of the job's encodings row, or "" when
// the job has no row (the bytes are then Windows-1252 text with escapes).
std::string charsetMetaTag(const ExportJob* job);

// Appends the BODY tag with the job's background colour and image (the
// image only when `withImage`).
void appendBodyTag(const ExportJob* job, std::string* head, bool withImage);

// The title and META lines: into the head, and the closing BODY into the
// tail, by page mode, article mode writing one file, or a file per
// article (which also sets the job's article texts).
int appendHtmlMeta(ExportJob* job, std::string* head, std::string* tail);

// The META lines of the description, keywords, author and generator.
std::string metaLines(const char* generator);

// The template of a picture's file name relative to the page: the images
// folder when pictures go there, the document's cleaned base name, the
// page and picture numbers and the kind's extension.
std::string pictureSourceMacro(const ExportJob* job);

// The opening of a link into the document: to the anchor in this file, or
// with `otherFile` to the anchor in the target page's file, named as the
// page pass names it.
std::string internalLinkOpening(const ExportJob* job, bool otherFile);

// "<IMG BORDER=\"1\" " with the image border option, else "<IMG ".
std::string imageTagOpening(const ExportJob* job);

// The job's separator text with its backslash escapes resolved.
std::string resolvedSeparatorText(const char16_t* text);

// Replaces one of the job's owned texts with a copy: 0 or 4.
int setJobText(char** field, const std::string& text);
