#pragma once
// Stories: on a page laid out like a newspaper an article is a story of
// headlines, a byline, break-out boxes, body text running down one or more
// columns and its pictures. The story passes (with "Article Sorting") find
// each body galley's headlines, chain the body galleys that share them,
// build the stories and give galleys their roles in them; a last test
// measures how much of the page the stories account for.
#include <cstdint>

#include "core/geometry/geometry_types.h"

struct DItem;
struct TRVPage;

constexpr int kStoryCapacity = 79;
constexpr int kStoryHeadlines = 10;
constexpr int kStoryBreakOuts = 9;
constexpr int kStoryTexts = 50;
constexpr int kStoryPictures = 20;
constexpr int kStoryOthers = 50;

struct Story {
  int32_t written;  // written by the export, or dissolved
  FPRect rect;
  DItem* headlines[kStoryHeadlines];
  int32_t headlineCount;
  DItem* byline;
  DItem* breakOuts[kStoryBreakOuts + 1];
  int32_t breakOutCount;
  DItem* texts[kStoryTexts];  // the body galley and its chain
  int32_t textCount;
  DItem* pictures[kStoryPictures];
  int32_t pictureCount;
  DItem* others[kStoryOthers];  // galleys of the scheme's other roles
  int32_t otherCount;
};

// The page's stories (TRVPage::stories, made on first use).
struct StoryArea {
  Story stories[kStoryCapacity + 1];
  int32_t count;
  int32_t current;  // the story last found by a lookup; -1
};

// Empties the page's stories (frees the area).
void storiesClear(TRVPage* page);
// The page's stories, made when missing; null with error 4 "Stories".
StoryArea* pageStories(TRVPage* page);
int storyCount(const TRVPage* page);

// Headlines: the galleys above a body galley set as its headlines.
void findHeadlines(DItem* galley);
void findAllHeadlines(TRVPage* page);
// The headline chaining passes, stories, shared headlines, aligned
// galleys, bylines and break-outs: 0 or an error code.
int headlinePass(TRVPage* page);

// Lookups (they set the current story): 1 when found.
int storyOfHeadline(DItem* galley, Story** story);
int storyOfText(DItem* galley, Story** story);
int pictureInStory(DItem* picture);
int pictureNearStory(DItem* picture);
int galleyOverlapsStory(DItem* galley);
Story* storyContaining(DItem* galley);

// The chain heads (with no next galley, or of at most 9 words) lying more
// than 95 percent inside `rect`: a new array (freed with free), its length
// in `*count`; null with error 4 "Find galleys by bbox".
DItem** findGalleysByBBox(TRVPage* page, const FPRect* rect, int* count);
Story* bestStoryForGalley(DItem* galley);
// The story's galley nearest to `rect` and the distance (1000000 for none).
DItem* nearestStoryGalley(Story* story, const FPRect* rect, float* distance);

int addPicturesToStories(TRVPage* page);
int addRoleGalleysToStories(TRVPage* page);
void placeStrayPictures(TRVPage* page);

// Roles in stories, and how much of the page they account for.
void findBreakOuts(int entity, TRVPage* page);
int findBylines(int entity, TRVPage* page);
int assignBylinesAndBreakOuts(TRVPage* page);
int splitBylines(TRVPage* page);
void markHeadingHeadlines(int entity, TRVPage* page);
void markStoryHeadlines(int entity, TRVPage* page);
void markCaptionGalleys(TRVPage* page);
// 0, or error 39 "Low analysis confidence: %.2f" below MinAnalAccuracy
// (the confidence kept in the layout document either way).
int analysisConfidence(TRVPage* page);
void spacingRatioCheck(TRVPage* page);
int containsByOrFrom(DItem* galley);
