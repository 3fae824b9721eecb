"""quorvane's start-up notice on its page in Firefox: tests/web's cases
(the page's dialog first, with the program's caption, icon and Russian
text decoded from its Windows-1251 bytes; no frame while it is up; its OK
button or Enter dismisses it and the frames start; ylvento has none), with
Firefox's own key and mouse input."""

import firefox_case
import notice_test
from firefox_case import FirefoxCase


class NoticeTest(FirefoxCase, notice_test.NoticeTest):
    pass


if __name__ == "__main__":
    firefox_case.main()
