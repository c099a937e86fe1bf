#pragma once
// How the export library joins the toolkit: the services that the toolkit
// record and the input maps of core use (core/ravlin/ravlin_layers.h): the
// output maps, the macro language, roles, templates and lookup lists, the
// item writer, the synthetic bookmarks of the analysis and the page
// targets a layout document frees. The link destinations are not built
// yet, and what needs them fails with error 26.

// Joins the export library's services; call before the toolkit record
// starts. 0, or error 27 while it runs.
int trvExportJoinToolkit();
