/*
 * Enrols each fake view in its owner's list on construction and removes it on destruction, so the
 * owner must outlive its views. Reports go through the Application queue, so a handler runs only
 * once that queue is processed, not during the test's call.
 */
#include "FakeNativeViews.h"

#include "Forms.h"

#include <algorithm>

namespace {
template <class T> void Forget(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
} // namespace

FakeWebView::FakeWebView(FakeNativeViews& owner) : owner_(owner) {
    owner_.webs.push_back(this);
}

FakeWebView::~FakeWebView() {
    *alive_ = false;
    Forget(owner_.webs, this);
}

void FakeWebView::Report(int command, bool enable) {
    // The lambda shares the flag, which thus outlives the view. If the view dies first, the flag
    // reads false and the handler is never touched through a dangling pointer.
    Application->Post([this, alive = alive_, command, enable] {
        if (*alive && CommandStateChange) CommandStateChange(command, enable);
    });
}

void FakeWebView::ClickLinkToOutside(const std::string& url) {
    Application->Post([this, alive = alive_, url] {
        if (*alive && OutsideLink) OutsideLink(url);
    });
}

FakeMovieView::FakeMovieView(FakeNativeViews& owner) : owner_(owner) {
    owner_.movies.push_back(this);
}

FakeMovieView::~FakeMovieView() {
    *alive_ = false;
    Forget(owner_.movies, this);
}

void FakeMovieView::Opened(int width, int height) {
    Application->Post([this, alive = alive_, width, height] {
        if (*alive && OpenComplete) OpenComplete(width, height);
    });
}

void FakeNativeViews::Register() {
    // The factories capture this object's address, so it must still exist whenever a view is made
    // through them.
    RegisterNativeViewClass(kWebBrowserClassId,
                            [this] { return std::make_unique<FakeWebView>(*this); });
    RegisterNativeViewClass(kActiveMovieClassId,
                            [this] { return std::make_unique<FakeMovieView>(*this); });
}
