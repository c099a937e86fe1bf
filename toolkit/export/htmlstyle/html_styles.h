#pragma once
// The HTML export styles: simple HTML, HTML 3.2, HTML 4 and HTML 4 with a
// style sheet, and their layout forms (each page one table of galleys and
// pictures, or each paragraph and picture placed by position in a file per
// page). Each is a configuration of an export style whose texts are
// templates of the macro language.
#include "export/outmap/export_output_map.h"

struct ExportJob;
struct TRVStyle;

// The style of the job's type, its layout form chosen by the job: a new
// style (the caller's), or null with the error set. Each frees and sets
// the job's page and article texts.
TRVStyle* createSimpleHtmlStyle(ExportJob* job);
TRVStyle* createHtml32Style(ExportJob* job);
TRVStyle* createHtml4Style(ExportJob* job);
TRVStyle* createHtml4CssStyle(ExportJob* job);

// The layout forms.
TRVStyle* createHtmlTableLayoutStyle(ExportJob* job);
TRVStyle* createHtml4CssLayoutStyle(ExportJob* job);

// The HTML output map: named entities without an encoding row, else the
// markup characters escaped and the rest left to the encoding; a line feed
// as CR LF. Null with the error set.
OutputMap* createHtmlOutputMap(const ExportJob* job);

// The map of `table` with a line feed as CR LF: the HTML and Open eBook
// maps. Null with the error set.
OutputMap* createMarkupOutputMap(ExportMapTable table);
