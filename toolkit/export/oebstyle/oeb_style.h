#pragma once
// The Open eBook export styles: OEB 1.0 documents (one file, or one per
// page) in XML form, with a CSS style sheet and page breaks for the CSS
// type, and the package file that lists the documents, pictures and style
// sheet in reading order (oeb_package.h).
struct ExportJob;

// The start of every OEB document: the XML declaration, the document type
// and the opening html tag.
extern const char kOebDocumentStart[];
struct OutputMap;
struct TRVStyle;

// The style of the job's type (kExportOeb, or kExportOebCss with its style
// sheet), its table form chosen by the job: a new style (the caller's), or
// null with the error set. It frees and sets the job's page and article
// texts.
TRVStyle* createOebStyle(ExportJob* job);

// The OEB output map: the markup characters escaped as XML takes them (the
// text is UTF-8), a line feed as CR LF. Null with the error set.
OutputMap* createOebOutputMap(const ExportJob* job);
