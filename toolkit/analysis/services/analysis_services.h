#pragma once
// How the analysis library joins the toolkit: the services of the toolkit
// record (core/ravlin/ravlin_layers.h): the word dictionary, the display
// items and the layout documents and pages.

// Joins the analysis library's services; call before the toolkit record
// starts. 0, or error 27 while it runs.
int trvAnalysisJoinToolkit();
