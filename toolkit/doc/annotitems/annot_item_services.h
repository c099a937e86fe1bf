#pragma once
// How the document library joins the toolkit: the annotation items that the
// toolkit record's batch export keeps (core/ravlin/ravlin_layers.h).

// Joins the document library's services; call before the toolkit record
// starts. 0, or error 27 while it runs.
int trvDocJoinToolkit();
