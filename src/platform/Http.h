#pragma once

#include <QByteArray>
#include <QUrl>
#include <optional>

// A synchronous HTTP GET: the body of a successful answer, nothing on any failure or time-out.
std::optional<QByteArray> HttpGet(const QUrl& url, int timeoutMs = 15000);
