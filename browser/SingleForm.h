#pragma once

#include <QPointer>

#include <type_traits>
#include <utility>

// A form that exists once: created and loaded on first use, released by unloading, and
// loaded afresh from its design at the next use.
template <class Form>
class SingleForm {
public:
    static Form &instance()
    {
        if (form)
            return *form;
        Form *created = new Form;
        form = created;
        if constexpr (HasLoad<Form>::value)
            created->Form_Load(); // may unload another form, or, on failure, throw
        return *created;
    }

    // Only the tests ask: the program knows which of its forms it has loaded.
    static bool isLoaded() { return !form.isNull(); }

    // Safe from within the form's own handlers: the widget goes when control is back in the
    // event loop, and the next use already gets a new instance.
    static void unload()
    {
        if (Form *loaded = form.data()) {
            form = nullptr;
            loaded->hide();
            loaded->deleteLater();
        }
    }

private:
    template <class F, class = void>
    struct HasLoad : std::false_type {};
    template <class F>
    struct HasLoad<F, std::void_t<decltype(std::declval<F &>().Form_Load())>> : std::true_type {};

    static inline QPointer<Form> form;
};
