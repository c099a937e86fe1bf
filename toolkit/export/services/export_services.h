#pragma once
// How the export library joins the toolkit: the services that the toolkit
// record and the input maps of core use (core/ravlin/ravlin_layers.h). So far
// these are the output maps; the macro language, roles, templates, lookup
// lists and the item writer are not built yet, and what needs them fails
// with error 26.

// Joins the export library's services; call before the toolkit record
// starts. 0, or error 27 while it runs.
int trvExportJoinToolkit();
