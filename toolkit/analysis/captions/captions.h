#pragma once
// The pictures of a page put in order before lines are built, and their
// captions: after galleys exist each picture gets up to two caption
// galleys, chosen by scoring the galleys below, beside, on and inside it;
// a caption galley belongs to one picture at most.
#include <cstdint>

struct DItem;
struct TRVPage;

// Sides of a caption link; kCaptionBorrowed is added to a link taken from
// a neighbouring picture.
constexpr uint8_t kCaptionLeft = 1;
constexpr uint8_t kCaptionRight = 2;
constexpr uint8_t kCaptionOn = 4;
constexpr uint8_t kCaptionBelow = 8;
constexpr uint8_t kCaptionInside = 16;
constexpr uint8_t kCaptionBorrowed = 0x20;

struct CaptionLink {
  DItem* galley;
  float score;
  uint8_t side;
  CaptionLink* next;
};

// Drops pictures under a background picture and pictures off the page.
void prunePictures(TRVPage* page);
// Orders the pictures (left to right where one lies wholly beside the
// other, else from the top) and numbers them: 0 or error 4 "No memory for
// sorting images" (the order unchanged).
int sortPictures(TRVPage* page);
// Frees a picture with its caption links; every picture of the page.
void freePicture(DItem* picture);
void freeAllPictures(TRVPage* page);

// 1 when the picture gets no captions: no image of its own, more than 65
// percent of the analysis box, or its full width.
int skipForCaptions(TRVPage* page, DItem* picture);
// Caption candidates of every picture, best first (at most two links each).
void captionPass(TRVPage* page);
// Which picture owns which caption: caption lines are marked, links to
// galleys a picture does not own are dropped.
void assignCaptions(TRVPage* page);
// The score of the first picture's link to the galley: 1, else 0 with 0.
int captionScoreOf(TRVPage* page, DItem* galley, float* score);
// The picture whose link to the galley scores highest; null.
DItem* bestPictureForCaption(TRVPage* page, DItem* galley);
// Drops every picture's links.
void freeCaptionLinks(TRVPage* page);
// 1 when the galley is one of the picture's caption galleys.
int pictureHasCaption(const DItem* picture, const DItem* galley);

// The galley of the picture's first caption link; null.
DItem* firstCaptionGalley(const DItem* picture);
// 1 when the first line of the picture's first caption holds ".eps" (a
// picture's file name, not a caption), case ignored.
int captionNamesEps(const DItem* picture);

// The caption score that line building weighs while a galley still grows:
// its best score as the caption below a picture (0 for none).
float galleyCaptionScore(TRVPage* page, DItem* galley);

// The caption score of galley G under picture P (side 8).
float captionScoreBelow(TRVPage* page, DItem* picture, DItem* galley);
