#pragma once

#include <QString>

#include <optional>
#include <utility>

// Logic reports failure in its result; windows decide how to show the text.
struct Status
{
    QString error;

    static Status success() { return {}; }
    static Status failure(QString text) { return {std::move(text)}; }
    bool ok() const { return error.isEmpty(); }
    explicit operator bool() const { return ok(); }
};

template <typename T> class Result
{
public:
    static Result success(T value)
    {
        Result r;
        r.m_value.emplace(std::move(value));
        return r;
    }
    static Result failure(QString text)
    {
        Result r;
        r.m_error = std::move(text);
        return r;
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    T& value() { return *m_value; }
    const T& value() const { return *m_value; }
    T take() { return std::move(*m_value); }
    const QString& error() const { return m_error; }

private:
    std::optional<T> m_value;
    QString m_error;
};
